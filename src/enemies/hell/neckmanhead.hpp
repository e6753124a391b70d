#pragma once
// The hell boss's head and neck pieces, created when `hellboss` goes live. So far only their
// kinds and the fields others read; the fight belongs with the hell boss.
#include "enemies/enemyparent.hpp"

namespace zw {

class neckmanhead : public enemyparent {
public:
    double orhp = 16000;
    double die = 0;  // 0 while it fights
    void on_create() override { contract(16000); }
    RT_DRAWS_NOTHING
    void fields(rt::FieldSink& f) const override {
        enemyparent::fields(f);
        f.add("orhp", orhp);
        f.add("die", die);
    }
};

class neckmanneck : public enemyparent {
public:
    void on_create() override { contract(555); }
    RT_DRAWS_NOTHING
};

}  // namespace zw
