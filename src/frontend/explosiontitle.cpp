#include "frontend/explosiontitle.hpp"

#include "game/by_name.hpp"
#include "runtime/audio/mixer.hpp"
#include "game/drawing.hpp"
#include "game/globals.hpp"

namespace zw {

namespace {
constexpr int kBangPriority = 99;
}

void give_starting_lives() {
    GameGlobals& g = glob();
    if (g.players == 2) {
        g.p[0].live = 2;
        g.p[1].live = 2;
    } else {
        g.p[0].live = 3;
        // Player 2 has no pad and no cat in a solo run; lives left over from a won co-op run would
        // make every shop wait for a player 2 who never says done.
        g.p[1].live = 0;
    }
}

void explosiontitle::on_create() {
    rt::Engine& e = eng();
    sprite_index = sprite_id(e, picture());
    image_speed = 1;
    depth = kDepth;
    image_xscale = image_yscale = scale();
    const int bang = play_sound(e, "voltpugdie", kBangPriority);
    if (e.audio && bang) e.audio->set_gain(bang, 2, 0);
    GameGlobals& g = glob();
    g.p[0].live = 1;
    if (g.players == 2) g.p[1].live = 1;
}

void explosiontitle::on_step() {
    if (launched || !(image_index > kLastFrame)) return;
    launched = true;
    rt::Engine& e = eng();
    if (e.audio) e.audio->stop_all();
    give_starting_lives();
    e.goto_room(first_room());
}

void explosiontitle::on_draw() {
    rt::Renderer* r = renderer(eng());
    if (!r || sprite_index < 0) return;
    const rt::BlendMode before = r->blend();
    r->set_blend(rt::BlendMode::add);
    r->draw_sprite_ext(sprite_index, image_index, x, y, image_xscale, image_yscale, image_angle, rt::kWhite, 0.95);
    r->set_blend(before);
}

RT_KIND(explosiontitle, rt::Instance);
RT_KIND(explosiontitlei, explosiontitle);

}  // namespace zw
