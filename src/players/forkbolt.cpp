/*
 * Stretches a shot between the two enemies in en and en2, which on_create leaves unset. The end
 * step and the draw both go through ends() first, which resolves the two references and removes
 * the bolt when one fails. The end step then hits along the line between them, and the draw paints
 * a band there twice, plain and then additive.
 */
#include "players/forkbolt.hpp"

#include "game/by_name.hpp"
#include "game/drawing.hpp"
#include "players/cats.hpp"
#include "players/enemyshot.hpp"
#include "runtime/collision/space.hpp"

namespace zw {

namespace {

constexpr double kAnimation = 0.25;
constexpr double kJitter = 2;  // px either way, for each corner's coordinates
constexpr int kCracklePriority = 57;

}  // namespace

void crackle(rt::Engine& e, double x, double y) { play_sound_at(e, "crackle", x, y, kCracklePriority); }

void forkbolt::on_create() {
    rt::Engine& e = eng();
    contract(kDamage);
    rng = kRange;
    if (const rt::Kind* arm = cat_kinds(0).arm()) plyr = arm->name;
    sprite_index = sprite_id(e, "forkbolt");
    image_speed = kAnimation;
    set_speed(0);
    crackle(e, x, y);
}

// Callers must return at once on true, since a or b may then be null.
bool forkbolt::ends(const enemyparent*& a, const enemyparent*& b) {
    a = en.get(eng());
    b = en2.get(eng());
    if (a && b) return false;
    destroy();
    return true;
}

void forkbolt::on_end_step() {
    rt::Engine& e = eng();
    const enemyparent *a = nullptr, *b = nullptr;
    if (ends(a, b)) return;
    const rt::Kind* enemies = kind_for<enemyparent>(e);
    // The enemy hit may be a third one standing between the two.
    if (rt::Instance* hit = e.space().collision_line(a->x, a->y, b->x, b->y, enemies, true, nullptr))
        enemyshot(*this, hit, kStun);
}

void forkbolt::on_draw() {
    rt::Engine& e = eng();
    const enemyparent *a = nullptr, *b = nullptr;
    if (ends(a, b)) return;
    rt::Renderer* r = renderer(e);
    const rt::SpriteInfo* info = e.sprites ? e.sprites->info(sprite_index) : nullptr;
    // With a sprite 32 high q is 8: enemies at (0, 100) and (60, 100) give the corners (0, 92),
    // (60, 100), (60, 108) and (0, 100).
    const double q = info ? info->height / 4.0 : 0;
    // The four corners, each coordinate trembling by a draw of its own.
    const double corners[8] = {a->x, a->y - q, b->x, b->y, b->x, b->y + q, a->x, a->y};
    auto band = [&](double alpha) {
        double c[8];
        for (int i = 0; i < 8; ++i) c[i] = corners[i] - kJitter + e.random.random(2 * kJitter);
        if (r) r->draw_sprite_pos(sprite_index, image_index, c[0], c[1], c[2], c[3], c[4], c[5], c[6], c[7], alpha);
    };
    band(1);
    const double glow = 0.6 + e.random.random(0.25);
    // Without a renderer the second band still takes its eight draws, so the random sequence stays
    // the same.
    if (!r) {
        band(glow);
        return;
    }
    const rt::BlendMode before = r->blend();
    r->set_blend(rt::BlendMode::add);
    band(glow);
    r->set_blend(before);
}

void forkbolt::fields(rt::FieldSink& f) const {
    parentamo::fields(f);
    f.add("en", en.id());
    f.add("en2", en2.id());
}

RT_KIND(forkbolt, parentamo);

}  // namespace zw
