// The hell boss's head and neck pieces, created when `hellboss` goes live. So far only their
// kinds and the fields others read; the fight belongs with the hell boss.
#include "enemies/boss_fields.hpp"
#include "runtime/core/engine.hpp"

namespace zw {

class neckmanhead : public rt::Instance {
public:
    BossHitFields hit;
    double orhp = 16000;
    double die = 0;  // 0 while it fights
    void on_create() override { hit.hp = 16000; }
    void on_draw() override {}
    void fields(rt::FieldSink& f) const override {
        hit.add_to(f);
        f.add("orhp", orhp);
        f.add("die", die);
    }
};
RT_KIND(neckmanhead, rt::Instance);

class neckmanneck : public rt::Instance {
public:
    BossHitFields hit;
    void on_draw() override {}
    void fields(rt::FieldSink& f) const override { hit.add_to(f); }
};
RT_KIND(neckmanneck, rt::Instance);

}  // namespace zw
