#pragma once
// The arm's room with the game's own ammo kinds: projectiles made as a conversion leaves them
// (speed, heading, range, owner and damage handed on), enemies to shoot at, and frame counts.
#include <gtest/gtest.h>

#include <string>

#include "arm_fixture.hpp"
#include "enemies/enemyparent.hpp"
#include "game/by_name.hpp"
#include "game/globals.hpp"
#include "players/cats.hpp"
#include "players/parentamo.hpp"

namespace zw_test {

class AmmoRoom : public ArmRoom {
public:
    explicit AmmoRoom(rt::KindRegistry& kinds = rt::KindRegistry::global()) : ArmRoom("catroom", kinds) {
        engine->fps_real = 60;
    }

    // A bullet as player 1's muzzle lays it out, set up at once with the loaded `ammo`.
    void fire(const char* ammo, double x, double y, double rng = 480, double dam = 25) {
        zw::glob().p[0].amo[1] = rt::Value(ammo);
        auto* b = engine->create<zw::playerbullet>(x, y);
        b->pl = zw::cat_kinds(0).arm();
        b->spd = 15;
        b->rng = rng;
        b->dam = dam;
        engine->perform(*b, rt::Ev::alarm, zw::playerbullet::kSetUp);
    }

    // A projectile of kind T as the conversion hands it over, fired by `player`'s arm.
    template <class T>
    T* shot(double x, double y, double speed, double dir, double dam, double rng = 480, int player = 0) {
        T* s = engine->create<T>(x, y);
        s->set_direction(dir);
        s->set_speed(speed);
        s->dam = s->ordam = dam;
        s->rng = rng;
        s->plyr = zw::cat_kinds(player).arm()->name;
        return s;
    }
    zw::enemyparent* enemy(const char* kind, double x, double y) {
        return dynamic_cast<zw::enemyparent*>(zw::create_named(*engine, kind, x, y));
    }
    zw::enemyparent* enemy_by_id(int id) const { return engine->get<zw::enemyparent>(id); }
    bool gone(int id) const { return !engine->exists(id); }
    // Frames run until the instance is gone, at most `limit`; the count, `limit` + 1 if it stays.
    int life(int id, int limit) {
        for (int f = 1; f <= limit; ++f) {
            frame();
            if (gone(id)) return f;
        }
        return limit + 1;
    }
    int count(const char* kind) const { return static_cast<int>(zw::instances_named(*engine, kind).size()); }
};

}  // namespace zw_test
