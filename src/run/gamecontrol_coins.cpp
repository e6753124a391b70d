#include "run/gamecontrol_coins.hpp"

#include "players/cats.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "game/by_name.hpp"
#include "game/chance.hpp"
#include "game/globals.hpp"
#include "game/pending_kinds.hpp"
#include "levels/hazards/forestfire.hpp"
#include "levels/hazards/lava.hpp"
#include "levels/pickups/coin.hpp"
#include "levels/terrain/block.hpp"
#include "run/gamecontrol.hpp"
#include "run/money.hpp"
#include "runtime/audio/mixer.hpp"
#include "runtime/audio/sound_bank.hpp"
#include "runtime/collision/space.hpp"
#include "runtime/core/mathx.hpp"
#include "levels/liquids/sewage.hpp"

namespace zw {

namespace {

constexpr double kCent = 0.01;
constexpr double kCouponBonus = 0.04;
constexpr double kCouponChance = 30;
constexpr double kSewageSpeed = 4;
constexpr double kBounce = 0.8;
constexpr double kBounceSpeed = 2;  // slower landings rest

struct Magnet {
    double reach, speed;
};
constexpr Magnet kMagnetless{32, 5}, kMagnet{96, 10};

struct CoinKinds {
    const rt::Kind* coin = nullptr;
    const rt::Kind* block = nullptr;
    const rt::Kind* sewage = nullptr;
    const rt::Kind* lava = nullptr;
    const rt::Kind* fire = nullptr;
    // Which of them have an awake instance, as of the engine's census `seen`: asked for every
    // coin, it changes only as instances come, go, sleep or wake.
    bool has_block = false, has_sewage = false, has_lava = false, has_fire = false;
    std::uint64_t seen = ~std::uint64_t{0};
    void look(const rt::Engine& e) {
        if (e.census() == seen) return;
        seen = e.census();
        const auto any = [&](const rt::Kind* k) { return k && e.any(k); };
        has_block = any(block);
        has_sewage = any(sewage);
        has_lava = any(lava);
        has_fire = any(fire);
    }
};

// Most rooms hold no sewage, lava or fire: a kind with nothing awake is not looked for.
bool at(const rt::Engine& e, double x, double y, const rt::Kind* k, bool present) {
    return present && e.space().collision_point(x, y, k, true, nullptr) != nullptr;
}

// Player i's body, null when that cat is not in the room.

// A cat sunk into terrain jumps to its partner, if the partner's place is free of blocks.
void unstick(rt::Engine& e, rt::Instance& cat, const rt::Instance& partner, const rt::Kind* block) {
    if (!block) return;
    const rt::Space& s = e.space();
    if (s.place_meeting(cat, cat.x, cat.y, block) && !s.place_meeting(cat, partner.x, partner.y, block)) {
        cat.x = partner.x;
        cat.y = partner.y;
    }
}

bool outside_view(const rt::Engine& e, const rt::Instance& c) {
    const rt::SpriteInfo* spr = c.sprite();
    const double w = spr ? spr->width * std::fabs(c.image_xscale) : 0;
    const double h = spr ? spr->height * std::fabs(c.image_yscale) : 0;
    const rt::View& v = e.view;
    return c.x > v.x + v.w + w || c.x < v.x - w || c.y < v.y - h || c.y > v.y + v.h + h;
}

void rest(rt::Instance& c) {
    c.set_hspeed(0);
    c.set_vspeed(0);
    c.gravity = 0;
}

void move_coin(rt::Engine& e, rt::Instance& c, CoinKinds& k, bool may_bounce) {
    const GameGlobals& g = glob();
    k.look(e);
    const bool in_sewage = at(e, c.x, c.y, k.sewage, k.has_sewage);
    const bool on_block = at(e, c.x, c.y + 2, k.block, k.has_block);
    if (in_sewage) {
        c.set_hspeed(std::clamp(c.hspeed(), -kSewageSpeed, kSewageSpeed));
        c.set_vspeed(std::clamp(c.vspeed(), -kSewageSpeed, kSewageSpeed));
    }
    c.gravity = on_block ? 0 : g.grav - (in_sewage ? 0.5 : 0);
    c.set_hspeed(toward_zero(c.hspeed(), std::fabs(c.gravity)));

    const bool on_hot = at(e, c.x, c.y + 2, k.lava, k.has_lava) || at(e, c.x, c.y + 2, k.fire, k.has_fire);
    if (!on_hot && !on_block) return;
    if (c.vspeed() > kBounceSpeed && may_bounce) {
        c.set_vspeed(-kBounce * c.vspeed());
        if (std::fabs(c.vspeed()) <= kBounceSpeed) c.set_hspeed(0);
        return;
    }
    rest(c);
    if (!on_block) c.destroy();  // it came to rest on lava or fire
}

void pull(rt::Instance& c, const rt::Instance& body, bool magnet) {
    const Magnet m = magnet ? kMagnet : kMagnetless;
    // The distance is never below either of its legs: most coins lie far away along one.
    const double dx = body.x - c.x, dy = body.y - c.y;
    if (std::fabs(dx) >= m.reach || std::fabs(dy) >= m.reach) return;
    if (rt::point_distance(c.x, c.y, body.x, body.y) < m.reach)
        c.motion_set(rt::point_direction(c.x, c.y, body.x, body.y), m.speed);
}

// The coins the body meets are taken earliest first, each as if looked for again after the one
// before: taking a coin moves no other, so one look finds them all, in that order. Only a coin of
// a kind with a destroy handler of its own could change what a new look finds, so after one the
// coins are looked for again.
void pick_up(rt::Engine& e, rt::Instance& body, PlayerGlobals& pl, bool coupon, const rt::Kind* coin) {
    const double per_coin = kCent * glob().players;
    bool first = true;
    for (bool again = true; again;) {
        again = false;
        for (rt::Instance* c : e.space().instances_place(body, body.x, body.y, coin)) {
            add_money(pl, per_coin);
            if (first) play_sound(e, "coinget", 40);
            first = false;
            if (coupon && one_in(e.random, kCouponChance)) {
                add_money(pl, kCouponBonus);
                const int h = play_sound(e, "coinget", 40);
                if (h) e.audio->set_pitch(h, 1.2);
            }
            again = c->kind()->handles[static_cast<int>(rt::Ev::destroy)];
            e.destroy(*c);
            if (again) break;
        }
    }
}

}  // namespace

double toward_zero(double v, double step) {
    if (v > 0) return std::max(0.0, v - step);
    if (v < 0) return std::min(0.0, v + step);
    return v;
}

void coin_pass(rt::Engine& e) {
    GameGlobals& g = glob();
    CoinKinds k;
    k.coin = kind_for<coin>(e);
    k.block = kind_for<block>(e);
    k.sewage = kind_for<sewage>(e);
    k.lava = kind_for<lava>(e);
    k.fire = kind_for<forestfire>(e);

    rt::Instance* bodies[2] = {cat_body(e, 0), cat_body(e, 1)};
    if (bodies[0] && bodies[1]) {
        unstick(e, *bodies[0], *bodies[1], k.block);
        unstick(e, *bodies[1], *bodies[0], k.block);
    }
    if (!k.coin || !e.first(k.coin)) return;

    const bool may_bounce = e.count(k.coin) < kCoinBounceLimit;
    for (rt::Instance* c : e.instances_of(k.coin))
        if (c->alive() && outside_view(e, *c)) e.destroy(*c);

    if (e.fps_real > 10) {
        const bool magnet[2] = {g.p[0].magnet == 1, g.p[1].magnet == 1};
        for (rt::Instance* c : e.instances_of(k.coin)) {
            if (!c->alive()) continue;
            move_coin(e, *c, k, may_bounce);
            if (!c->alive()) continue;
            for (int i = 0; i < 2; ++i)
                if (bodies[i] && bodies[i]->alive()) pull(*c, *bodies[i], magnet[i]);
        }
    } else {
        // Too slow to animate coins: they hang where they are, yet can still be collected.
        for (rt::Instance* c : e.instances_of(k.coin)) rest(*c);
    }

    for (int i = 0; i < 2; ++i)
        if (bodies[i] && bodies[i]->alive()) pick_up(e, *bodies[i], g.p[i], g.p[i].coupon == 1, k.coin);
}

void gamecontrol::coin_pass() { zw::coin_pass(eng()); }

}  // namespace zw
