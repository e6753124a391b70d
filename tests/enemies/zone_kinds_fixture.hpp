#pragma once
// The zone kinds not built yet, standing in on a registry of the test's own: each enemy with its
// sprite, 10 hp and every field a zone's drawing reads; each shot or attachment with its sprite.
// A fixture derives from ZoneKinds to build its engine on `reg`.
#include <gtest/gtest.h>

#include "../kind_fixture.hpp"
#include "enemies/enemyparent.hpp"
#include "game/by_name.hpp"

namespace zw_test {

// A zone enemy not built yet: the contract, its sprite, and the fields its drawing reads.
class t_zone_enemy : public zw::standinenemy {
public:
    double xs = 1, ys = 1, angle = 0;                                        // wall walkers
    double gunx = 0, guny = 0, gundir = 0, gunindex = 0, shooting = 0;      // tongue guns
    double invulnerable = 0, ang = 0;                                       // astrogator
    double latched = 0;                                                     // shrimp
    int block = 0;                                                          // the shrimp's block, by id
    double mode = 0;                                                        // beam
    int pt = 0;                                                             // a body part's hector, by id
    double legangle = 0;                                                    // ship
    double aim = 0, charge = 0;                                             // screen walker
    void on_create() override { setup(kind()->name.c_str(), 10); }
    void fields(rt::FieldSink& f) const override {
        zw::standinenemy::fields(f);
        f.add("xs", xs);
        f.add("ys", ys);
        f.add("angle", angle);
        f.add("gunx", gunx);
        f.add("guny", guny);
        f.add("gundir", gundir);
        f.add("gunindex", gunindex);
        f.add("shooting", shooting);
        f.add("invulnerable", invulnerable);
        f.add("ang", ang);
        f.add("latched", latched);
        f.add("block", block);
        f.add("mode", mode);
        f.add("pt", pt);
        f.add("legangle", legangle);
        f.add("aim", aim);
        f.add("charge", charge);
    }
};

// A shot or attachment not built yet: no contract, just its sprite.
class t_zone_thing : public rt::Instance {
public:
    void on_create() override { sprite_index = zw::sprite_id(eng(), kind()->name); }
    void on_draw() override {}
};

inline const char* const kZoneEnemies[] = {
    "turtle", "binbo",  "puppy",       "pukeclaw", "frog", "astrogator", "shrimp",  "crtwithlegs", "squidrocket",
    "cannon", "potatoe", "yaehgurtman", "hector",   "hectorbody", "flyingfrog", "ship", "rudolph",
    "walrider", "husk", "insect",      "flesh"};
inline const char* const kZoneThings[] = {"chickenrocket", "shipchickenrocket", "shipenemybullet",
                                          "walblood", "husklazer",   "xmasyaehgurt",      "rudblood"};

// The zone kinds' stand-ins, registered on a registry of the test's own before its room is built.
struct ZoneKinds {
    ZoneKinds() {
        // Not of the enemy family's kind (a test's registry cannot add to a family of the game's),
        // but enemies by class: they take hits, stuns and their deaths as the family does.
        for (const char* k : kZoneEnemies) add_kind<t_zone_enemy>(reg, k);
        for (const char* k : kZoneThings) add_kind<t_zone_thing>(reg, k);
    }
    rt::KindRegistry reg{rt::KindRegistry::global()};
};

}  // namespace zw_test
