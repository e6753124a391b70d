#include "levels/hazards/watermine.hpp"

#include <cmath>

#include "enemies/enexplosion.hpp"
#include "game/by_name.hpp"
#include "game/drawing.hpp"
#include "levels/hazards/plyrexplosion.hpp"
#include "players/catbody.hpp"
#include "players/cats.hpp"
#include "players/cigar.hpp"
#include "run/gamecontrol.hpp"
#include "runtime/collision/space.hpp"
#include "runtime/core/mathx.hpp"

namespace zw {

namespace {

constexpr int kBlastPriority = 57;
constexpr int kBeepPriority = 20;
constexpr int kHitPriority = 70;
constexpr double kBlinkEvery = 5;  // frames of the room's clock

constexpr double kDiagonal[4][2] = {{16, 16}, {-16, -16}, {16, -16}, {-16, 16}};
constexpr double kStraight[4][2] = {{16, 0}, {-16, 0}, {0, 16}, {0, -16}};

// Whether a thing counts as moving for the warning: its motion, or for a cat its walk too (a cat
// walks by moving itself, with no motion speed of its own).
bool moving(const rt::Instance& i) {
    if (i.speed() != 0) return true;
    const auto* cat = dynamic_cast<const catbody*>(&i);
    return cat && cat->walkspd != 0;
}

}  // namespace

bool watermine::harmless_chain() const { return explode == 1 && splode && splode == kind_for<enexplosion>(eng()); }

void watermine::on_create() {
    sprite_index = sprite_id(eng(), "watermine");
    image_speed = 0.1;
    contract(kHp);
    explode = 0;
    splode = nullptr;
}

void watermine::on_step() {
    if (explode != 0) return;
    rt::Engine& e = eng();
    // A cat's touch comes first: a cat and a cigar on the same frame make the chain hurt cats.
    for (int player = 0; player < 2; ++player)
        if (rt::Instance* body = cat_body(e, player); body && e.overlaps(*this, *body)) {
            go_off(kind_for<plyrexplosion>(e));
            return;
        }
    const rt::Kind* cg = kind_for<cigar>(e);
    if (hp <= 0 || (cg && e.space().place_meeting(*this, x, y, cg))) {
        hp = 0;
        go_off(kind_for<enexplosion>(e));
    }
}

void watermine::go_off(rt::Kind* kind) {
    rt::Engine& e = eng();
    explode = 1;
    splode = kind;
    visible = false;
    // The centre blast is twice the plain size, whatever the binoculars would have made it.
    if (rt::Instance* b = kind ? e.create(kind, x, y) : nullptr) b->image_xscale = b->image_yscale = 2;
    play_sound_at(e, "enemyhurt", x, y, kBlastPriority);
    play_sound_at(e, "voltpugdie", x, y, kBlastPriority);
    alarm[kDiagonalAlarm] = kChainFrames;
}

void watermine::blasts(const double (&offsets)[4][2]) {
    rt::Engine& e = eng();
    if (!splode) return;
    for (const auto& o : offsets) e.create(splode, x + o[0], y + o[1]);
}

void watermine::on_alarm(int n) {
    if (n == kDiagonalAlarm) {
        blasts(kDiagonal);
        alarm[kStraightAlarm] = kChainFrames;
    } else if (n == kStraightAlarm) {
        blasts(kStraight);
        destroy();
    } else {
        enemyparent::on_alarm(n);
    }
}

// The thing the mine watches: the nearer cat, or a dropped cigar nearer still to the point above
// the mine; whether it is moving within reach.
bool watermine::warning() const {
    const rt::Engine& e = eng();
    const double px = x, py = y - kWatchAbove;
    const rt::Instance* watched = enemy_get_player(*this);
    if (!watched) return false;
    if (const rt::Kind* cg = kind_for<cigar>(e))
        if (const rt::Instance* c = e.space().nearest(px, py, cg);
            c && rt::point_distance(px, py, c->x, c->y) < rt::point_distance(px, py, watched->x, watched->y))
            watched = c;
    return rt::point_distance(watched->x, watched->y - kWatchAbove, x, y) < kWarnReach && moving(*watched);
}

void watermine::on_draw() {
    rt::Engine& e = eng();
    rt::Renderer* r = renderer(e);
    if (hurt == 1) {
        if (!sound_is_playing(e, "enemyhurt")) play_sound_at(e, "enemyhurt", x, y, kHitPriority);
        if (r) r->set_flash(kHitRed);
        hp -= dam;
    }
    const gamecontrol* gc = e.first<gamecontrol>();
    if (warning() && gc && std::fmod(std::floor(gc->clock()), kBlinkEvery) == 0) {
        if (r) r->set_flash(kHitRed);
        play_sound_at(e, "minebeep", x, y, kBeepPriority);
    }
    if (r) {
        r->draw_sprite_ext(sprite_index, image_index, x, y, image_xscale, image_yscale, image_angle, image_blend,
                           image_alpha);
        r->clear_flash();
    }
}

void watermine::fields(rt::FieldSink& f) const {
    enemyparent::fields(f);
    f.add("explode", explode);
    f.add("splode", splode ? splode->name : std::string());
}

RT_KIND(watermine, enemyparent);

}  // namespace zw
