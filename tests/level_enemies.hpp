#pragma once
// Takes a level's enemies away, parked ones too, for tests of what the cats and the camera do on
// their own: the forest's enemies walk, hop and shoot at the cat once the level is live.
#include "enemies/enemyparent.hpp"
#include "game/by_name.hpp"
#include "run/dummy.hpp"

namespace zw_test {

inline void remove_enemies(rt::Engine& e) {
    for (rt::Instance* i : zw::instances_for<zw::enemyparent>(e))
        if (i->alive()) i->destroy();
    for (rt::Instance* ph : e.instances_of(rt::kind_of<zw::dummy>()))
        if (ph->alive() && dynamic_cast<zw::enemyparent*>(static_cast<zw::dummy*>(ph)->body())) ph->destroy();
}

}  // namespace zw_test
