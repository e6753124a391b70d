#pragma once
// The ammo room with an enemy family of the test's own: the game's zombie beside stand-ins under
// the names of the kinds not built yet that the projectiles treat apart (the bosses' parts). A test registry cannot add children to the game's `enemyparent`, so it registers its own
// under that name; every projectile's sweep and pull then looks at this family.
#include <vector>

#include "../kind_fixture.hpp"
#include "ammo_fixture.hpp"
#include "enemies/forest/zombi.hpp"
#include "enemies/lockonparent.hpp"

namespace zw_test {

// A member without a stun alarm of its own, as the boss parts are.
class t_member : public zw::enemyparent {
public:
    void on_create() override {
        contract(5000);
        sprite_index = zw::sprite_id(eng(), "zombi");
    }
    void on_draw() override {}
};

inline const std::vector<const char*>& pending_boss_parts() {
    static const std::vector<const char*> kinds = {"cowboss",        "flappybirdguy",  "flappybirdparasite",
                                                   "guybossscreen",  "guybossmindeye", "guymind",
                                                   "guybosslimbwp",  "guybossparasite"};
    return kinds;
}

struct FamilyKinds {
    FamilyKinds() {
        add_kind<zw::lockonparent>(reg, "lockonparent");
        add_kind<zw::enemyparent>(reg, "enemyparent", "lockonparent");
        add_kind<zw::zombi>(reg, "zombi", "enemyparent");
        for (const char* k : pending_boss_parts()) add_kind<t_member>(reg, k, "enemyparent");
    }
    rt::KindRegistry reg{rt::KindRegistry::global()};
};

class FamilyRoom : private FamilyKinds, public AmmoRoom {
public:
    FamilyRoom() : FamilyKinds(), AmmoRoom(reg) {}
    // The members here are of this registry's kinds, so they are looked up by class.
    zw::enemyparent* enemy_by_id(int id) const { return dynamic_cast<zw::enemyparent*>(engine->find(id)); }
};

}  // namespace zw_test
