#pragma once
// What every hittable boss part carries: its health and the hit fields of the enemy contract.
#include "runtime/core/instance.hpp"

namespace zw {

struct BossHitFields {
    double hp = 0, dam = 0, hurt = 0, stunned = 0, lockontime = 0;
    int stunner = rt::kNoone;
    void add_to(rt::FieldSink& f) const {
        f.add("hp", hp);
        f.add("dam", dam);
        f.add("hurt", hurt);
        f.add("stunned", stunned);
        f.add("stunner", stunner);
        f.add("lockontime", lockontime);
    }
};

}  // namespace zw
