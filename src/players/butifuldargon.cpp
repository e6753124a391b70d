/*
 * Flies a fixed course set once at creation, so the end step only has to end it, sound its call,
 * hit and turn. A hit does not destroy it, which lets it strike again in the next frame.
 */
#include "players/butifuldargon.hpp"

#include "enemies/enemyparent.hpp"
#include "game/by_name.hpp"
#include "game/drawing.hpp"
#include "game/pass_draw.hpp"
#include "players/cats.hpp"
#include "players/enemyshot.hpp"
#include "runtime/audio/mixer.hpp"
#include "runtime/audio/sound_bank.hpp"

namespace zw {

namespace {

constexpr int kWhistlePriority = 66, kCallPriority = 99;
constexpr double kStartAngle = -15;
constexpr double kAlpha = 0.9;

}  // namespace

void summon_dragon(rt::Engine& e, const rt::Instance& cat) {
    create_for<butifuldargon>(e, cat.x + e.view.w / 2.0, cat.y + 1.5 * e.view.h);
}

void butifuldargon::on_create() {
    rt::Engine& e = eng();
    contract(kDamage);
    rng = kRange;
    if (const rt::Kind* arm = cat_kinds(0).arm()) plyr = arm->name;
    sprite_index = sprite_id(e, "butifuldargon");
    play_sound(e, "whistle", kWhistlePriority);
    // Heading 120 at speed 7 moves it 3.5 px left and about 6.06 px up a frame.
    motion_set(kHeading, kSpeed);
    image_angle = kStartAngle;
}

void butifuldargon::on_end_step() {
    rt::Engine& e = eng();
    const rt::SpriteInfo* info = e.sprites ? e.sprites->info(sprite_index) : nullptr;
    // Without sprite information the height counts as 0, and the origin alone decides when it has
    // left the view.
    const double height = info ? info->height : 0;
    if (y + height < e.view.y) {
        destroy();
        return;
    }
    if (y < e.view.y + e.view.h && e.audio) {
        const int call = e.audio->bank().find("butifuldargon");
        // The call starts again only once no copy of it is playing, so it repeats without piling
        // up.
        if (call >= 0 && !e.audio->is_sound_playing(call)) play_sound(e, "butifuldargon", kCallPriority);
    }
    // With no enemy about, the frame ends here, before both the sweep and the turn.
    if (!first_for<enemyparent>(e)) return;
    if (rt::Instance* hit = sweep()) enemyshot(*this, hit, -1);
    image_angle -= kTurn;
}

void butifuldargon::on_draw() {
    rt::Engine& e = eng();
    rt::Renderer* r = renderer(e);
    if (!r) {
        fire_glow(nullptr, e.random, *this);
        return;
    }
    const rt::BlendMode before = r->blend();
    r->set_blend(rt::BlendMode::add);
    fire_glow(r, e.random, *this);
    // The blend mode is put back before the dragon itself is drawn, so only the glow is additive.
    r->set_blend(before);
    draw_as_is(*r, *this, kAlpha);
}

RT_KIND(butifuldargon, parentamo);

}  // namespace zw
