/*
 * Pays out a boss explosion's coins and sound once, at creation, then draws it each frame as a
 * jittered cloud of tinted copies beneath one steady image. Creation, drawing and the shower all
 * take numbers from the engine's shared random generator, so changing how many are taken, or in
 * what order, shifts the random results that follow.
 */
#include "enemies/bossexplode.hpp"

#include <cmath>

#include "game/by_name.hpp"
#include "game/drawing.hpp"
#include "game/globals.hpp"
#include "game/glowtext.hpp"
#include "levels/pickups/coin.hpp"
#include "runtime/audio/mixer.hpp"
#include "runtime/audio/sound_bank.hpp"
#include "runtime/collision/space.hpp"
#include "runtime/gfx/renderer.hpp"

namespace zw {

namespace {

constexpr double kCoinLift = 5, kCoinSpread = 10;
constexpr const char* kSprites[2] = {"explosion", "explosion2"};

}  // namespace

long bossexplode::coins() {
    const GameGlobals& g = glob();
    if (g.players != 2) return static_cast<long>(kCoins);
    // With one player out, 10 x 0.5 less the margin is just under 5, and rounding up gives 5; with
    // both in, 18.5 becomes 19.
    const bool one_out = g.p[0].live == 0 || g.p[1].live == 0;
    // 10 x 1.85 is 18.5 in binary too; the small margin keeps an exact product from rounding up.
    return static_cast<long>(std::ceil(kCoins * (one_out ? 0.5 : 1.85) - 1e-9));
}

void bossexplode::on_create() {
    rt::Engine& e = eng();
    sprite_index = sprite_id(e, kSprites[e.random.random(2) < 1 ? 0 : 1]);
    image_index = 0;
    image_speed = 1;
    burst_coins(e, x, y, coins(), kCoinLift, kCoinSpread);
    if (rt::Mixer* m = e.audio) {
        const int s = m->bank().find("voltpugdie");
        if (s >= 0 && !m->is_sound_playing(s)) play_sound_at(e, "voltpugdie", x, y, kSoundPriority);
    }
}

void bossexplode::on_draw() {
    rt::Engine& e = eng();
    rt::Random& rnd = e.random;
    rt::Renderer* r = renderer(e);
    const rt::Box b = e.space().box(*this);
    // Below 3.5 rounds to 3, from there to 4.5 gives 4 and the rest 5, so 4 has the widest share.
    const long copies = std::lround(3 + rnd.random(2));
    // The random draws happen with or without a screen, so a headless run keeps step.
    std::optional<DrawStateKeeper> keep;
    if (r) {
        keep.emplace(*r);
        r->set_blend(rt::BlendMode::add);
    }
    for (long i = 0; i < copies; ++i) {
        // An empty box falls back to the body's own point and takes no random numbers for the
        // position.
        const double px = b.empty() ? x : b.left + rnd.random(b.right - b.left + 1);
        const double py = b.empty() ? y : b.top + rnd.random(b.bottom - b.top + 1);
        // Each value is named before the draw call because C++ leaves the order in which arguments
        // are evaluated open.
        const double xs = image_xscale + rnd.random(1), ys = image_yscale + rnd.random(1);
        const double ang = -30 + rnd.random(60);
        const rt::Colour tint = random_rgb(rnd);
        const double alpha = 0.5 + rnd.random(0.3);
        if (r && sprite_index >= 0) r->draw_sprite_ext(sprite_index, image_index, px, py, xs, ys, ang, tint, alpha);
    }
    // The steady image goes on last, still with additive blending, and uses the creator's scale
    // without jitter.
    if (r && sprite_index >= 0)
        r->draw_sprite_ext(sprite_index, image_index, x, y, image_xscale, image_yscale, image_angle, rt::kWhite, 0.95);
}

int boss_explosion_shower(rt::Engine& e, double x, double y) {
    const long n = std::lround(3 + e.random.random(2));
    int made = 0;
    for (long i = 0; i < n; ++i) {
        const double px = x - 32 + e.random.random(64);
        const double py = y - 80 + e.random.random(360);
        if (create_for<bossexplode>(e, px, py)) ++made;
    }
    return made;
}

RT_KIND(bossexplode, rt::Instance);

}  // namespace zw
