#include "shop/shoppuke.hpp"

#include "game/by_name.hpp"
#include "runtime/core/mathx.hpp"

namespace zw {

namespace {

struct Arrival {
    double x, y;     // the mouth aimed at
    double line;     // the x past which the flight ends
    bool rightward;  // the line is passed going right (coins to the merchant)
};

Arrival arrival(const std::string& go_to) {
    if (go_to == "zap") return {kCatMouthX[0], kCatMouthY[0], 110, false};
    if (go_to == "roadkill") return {kCatMouthX[1], kCatMouthY[1], 114, false};
    return {kMerchantMouthX, kMerchantMouthY, kMerchantMouthX, true};
}

}  // namespace

void shoppuke::on_create() { depth = kShopSceneDepth; }

void shoppuke::on_step() {
    rt::Engine& e = eng();
    // The position tested is the one the previous frame's motion reached.
    const Arrival a = arrival(go_to);
    if (a.rightward ? x > a.line : x < a.line) {
        play_sound(e, "coinget", 33);
        destroy();
        return;
    }
    motion_set(rt::point_direction(x, y, a.x, a.y), 3 + e.random.random(3));
}

shoppuke* spit(rt::Engine& e, double x, double y, const std::string& go_to, const char* sprite, double frame,
               double speed, double scale) {
    auto* p = dynamic_cast<shoppuke*>(create_for<shoppuke>(e, x, y));
    if (!p) return nullptr;
    p->go_to = go_to;
    p->sprite_index = sprite_id(e, sprite);
    p->image_index = frame;
    p->image_speed = speed;
    p->image_xscale = p->image_yscale = scale;
    return p;
}

bool puke_in_flight(const rt::Engine& e) { return any_for<shoppuke>(e); }

RT_KIND(shoppuke, rt::Instance);

}  // namespace zw
