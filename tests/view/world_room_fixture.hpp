#pragma once
// The camera's world draw pass on a fixture room of the game's kinds: a live run controller, the
// camera, and a renderer that records every sprite it draws (which, where, with what frame, scale,
// turn, opacity, colour and flash), so a test reads the pass as a list of draw calls.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "camera_fixture.hpp"
#include "enemies/enemyparent.hpp"
#include "game/globals.hpp"
#include "runtime/gfx/frame_drawing.hpp"
#include "runtime/gfx/image.hpp"
#include "runtime/gfx/renderer.hpp"

namespace world_test {

// A renderer that keeps a list of the sprites drawn, where, and whether a flash was in force.
class RecordingRenderer : public rt::Renderer {
public:
    struct Call {
        std::string sprite;
        double frame, x, y;
        bool flash;
        rt::BlendMode blend;
        double xs = 1, ys = 1, angle = 0, alpha = 1;
        rt::Colour colour = rt::kWhite, flash_colour = 0;
    };
    explicit RecordingRenderer(const rt::SpriteBank& bank) : rt::Renderer(bank, 360, 176), bank_(bank) {}
    void draw_sprite_ext(int sprite, double subimg, double x, double y, double xs, double ys, double angle,
                         rt::Colour colour, double alpha) override {
        const rt::SpriteInfo* info = bank_.info(sprite);
        calls.push_back({info ? info->name : "?", subimg, x, y, flashing(), blend(), xs, ys, angle, alpha, colour,
                         flashing() ? flash_colour() : 0});
        rt::Renderer::draw_sprite_ext(sprite, subimg, x, y, xs, ys, angle, colour, alpha);
    }
    int count(const std::string& name) const {
        int n = 0;
        for (const Call& c : calls) n += c.sprite == name;
        return n;
    }
    // Every call of the sprite, in order.
    std::vector<Call> of(const std::string& name) const {
        std::vector<Call> out;
        for (const Call& c : calls)
            if (c.sprite == name) out.push_back(c);
        return out;
    }
    // Index of the first call of the sprite, -1 when it was not drawn.
    int first(const std::string& name) const {
        for (std::size_t i = 0; i < calls.size(); ++i)
            if (calls[i].sprite == name) return static_cast<int>(i);
        return -1;
    }
    std::vector<Call> calls;

private:
    const rt::SpriteBank& bank_;
};

// A fixture room of the game's kinds with a live run controller, the camera and a recording
// renderer; the view stands at the room's corner.
struct WorldRoom {
    explicit WorldRoom(const std::string& room, bool live = true, bool drawn = true,
                       rt::KindRegistry& reg = rt::KindRegistry::global())
        : room(room, 720, 352, live, reg), renderer(zw_test::stage_sprites()), frames(renderer) {
        rt::Engine& e = *this->room.engine;
        e.view.x = e.view.y = 0;
        e.view.w = 360;
        e.view.h = 176;
        e.fps_real = 60;
        zw::glob().murderstreak = 0;
        if (!drawn) return;
        e.bank = &zw_test::stage_sprites();
        e.draw_sink = &renderer;
        e.gfx = &renderer;
        e.drawing = &frames;
    }
    ~WorldRoom() {
        rt::Engine& e = *room.engine;
        e.bank = nullptr;
        e.draw_sink = nullptr;
        e.gfx = nullptr;
        e.drawing = nullptr;
    }
    rt::Engine& e() { return *room.engine; }
    // The camera's draw event alone, into a transparent picture the size of the view.
    rt::Image draw() {
        renderer.calls.clear();
        const int s = renderer.surface_create(360, 176);
        renderer.surface_set_target(s);
        e().perform(*room.cam, rt::Ev::draw);
        renderer.surface_reset_target();
        rt::Image out = *renderer.surface_image(s);
        renderer.surface_free(s);
        return out;
    }
    zw::enemyparent* enemy(const char* kind, double x, double y) {
        return static_cast<zw::enemyparent*>(room.make(kind, x, y));
    }
    cam_test::CatCameraRoom room;
    RecordingRenderer renderer;
    rt::RendererFrameDrawing frames;
};

// A hit as a projectile deals it in the end step: damage added, hurt, the hit alarm for one frame.
inline void shoot(zw::enemyparent& en, double damage) {
    en.dam += damage;
    en.hurt = 1;
    en.alarm[zw::enemyparent::kHitAlarm] = 1;
}

}  // namespace world_test
