#pragma once
// A cat with its arm on a long floor, in a registry that stands in for the projectile kinds not
// built yet (the ammo objects, the vomit shot, the counter copy, blood drops and slime
// drops) and for the final boss's parts, so that a test sees what a bullet's set-up and a hit make.
// Bullets are made as the muzzle makes them and set up on the spot; targets are the game's zombies.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../kind_fixture.hpp"
#include "arm_fixture.hpp"
#include "enemies/enemyparent.hpp"
#include "game/by_name.hpp"
#include "players/enemyshot.hpp"
#include "players/parentamo.hpp"
#include "players/playerbullet.hpp"

namespace zw_test {

// Any projectile a set-up or a hit makes: it keeps what it was handed and does nothing.
class t_shot : public zw::parentamo {
public:
    void on_create() override {
        contract(7);
        orbit = -7;  // so that a test sees whether the conversion handed the bullet's on
        sprite_index = zw::sprite_id(eng(), "playerbullet");
    }
    void on_begin_step() override {}
    void on_collision(rt::Instance&) override {}
    void on_draw() override {}
};

// A target of the final boss's room, with the fields its hit rules read.
class t_part : public zw::enemyparent {
public:
    double invulnerable = 0, limb = 0, lidlsi = 11, lidrsi = 11;
    void on_create() override {
        contract(100);
        sprite_index = zw::sprite_id(eng(), "zombi");
    }
    void on_draw() override {}
    void fields(rt::FieldSink& f) const override {
        zw::enemyparent::fields(f);
        f.add("invulnerable", invulnerable);
        f.add("limb", limb);
        f.add("lidlsi", lidlsi);
        f.add("lidrsi", lidrsi);
    }
};

inline const std::vector<const char*>& stand_in_shots() {
    static const std::vector<const char*> kinds = {
        "grenadeamo", "molotovamo", "waspamo", "eyeballamo", "babyamo", "chainsawamo", "lazeramo",
        "flameamo", "snowballamo", "boomerangamo", "javelinamo", "implosionamo", "gunamo",
        "pukeamo", "counter", "bloodamo", "slimeparticle"};
    return kinds;
}

struct ShotKinds {
    ShotKinds() {
        for (const char* k : stand_in_shots()) add_kind<t_shot>(reg, k);
        for (const char* k : {"astrogator", "guyboss", "guymind", "guybosslimb", "guybosslimbwp", "guybossmindeye",
                              "guybossscreen"})
            add_kind<t_part>(reg, k);
    }
    rt::KindRegistry reg{rt::KindRegistry::global()};
};

class ShotRoom : private ShotKinds, public ArmRoom {
public:
    explicit ShotRoom(const std::string& room = "catroom") : ShotKinds(), ArmRoom(room, reg) {
        engine->fps_real = 60;
    }

    // A bullet as player `player`'s muzzle lays it out, not yet set up.
    zw::playerbullet* bullet(double x, double y, int player = 0, double spd = 15, double rng = 480, double dam = 25) {
        auto* b = engine->create<zw::playerbullet>(x, y);
        b->pl = zw::cat_kinds(player).arm();
        b->spd = spd;
        b->rng = rng;
        b->dam = dam;
        return b;
    }
    // Runs the bullet's set-up alone, as its alarm does one frame after the muzzle.
    void set_up(zw::playerbullet& b) { engine->perform(b, rt::Ev::alarm, zw::playerbullet::kSetUp); }
    // A bullet set up and flying along the arm's aim.
    zw::playerbullet* flying(double x, double y, int player = 0) {
        zw::playerbullet* b = bullet(x, y, player);
        set_up(*b);
        return b;
    }
    zw::enemyparent* enemy(const char* kind, double x, double y) {
        return dynamic_cast<zw::enemyparent*>(zw::create_named(*engine, kind, x, y));
    }
    std::vector<rt::Instance*> all(const char* kind) const { return zw::instances_named(*engine, kind); }
    template <class T = t_shot>
    T* first(const char* kind) const {
        auto v = all(kind);
        return v.empty() ? nullptr : dynamic_cast<T*>(v.front());
    }
    bool gone(int id) const { return !engine->exists(id); }
};

}  // namespace zw_test
