#pragma once
// The armed cat of arm_fixture.hpp among lock-on targets of the test's own kinds, named as the
// game names them: the real zombie, and stand-ins for the yoghurt man, the astrogator, the saw
// blade, both boss pilots, a boss part whose direct parent is a body kind rather than the enemy
// family, and a boss digit that is a lock-on target outside the enemy family. The camera object is
// taken out, so the view stays where a test puts it.
#include <string>

#include "arm_fixture.hpp"
#include "enemies/enemyparent.hpp"
#include "enemies/forest/zombi.hpp"
#include "enemies/lockonparent.hpp"
#include "kind_fixture.hpp"
#include "players/aimcursor.hpp"

namespace zw_test {

// A target with its kind's sprite and the health its kind starts with.
class t_target : public zw::enemyparent {
public:
    void on_create() override {
        const std::string& n = kind()->name;
        sprite_index = zw::sprite_id(eng(), n);
        image_speed = 0;
        const double start = n == "yaehgurtman" ? 170 : n == "astrogator" ? 85 : n == "sawblade" ? 300 : 500;
        contract(start);
    }
    void on_draw() override {}
};

// A lock-on target outside the enemy family, as the forest boss's digits are.
class t_digit : public zw::lockonparent {
public:
    void on_create() override { sprite_index = zw::sprite_id(eng(), "zombi"); }
    void on_draw() override {}
};

struct AimKinds {
    AimKinds() {
        add_kind<zw::lockonparent>(reg, "lockonparent");
        add_kind<zw::enemyparent>(reg, "enemyparent", "lockonparent");
        add_kind<zw::zombi>(reg, "zombi", "enemyparent");
        for (const char* k : {"yaehgurtman", "astrogator", "sawblade", "forestkronkle", "cowboss", "bossbody"})
            add_kind<t_target>(reg, k, "enemyparent");
        add_kind<t_target>(reg, "hector", "bossbody");
        add_kind<t_digit>(reg, "bossdigit", "lockonparent");
    }
    rt::KindRegistry reg{rt::KindRegistry::global()};
};

class AimRoom : public AimKinds, public ArmRoom {
public:
    AimRoom() : ArmRoom(reg) {
        if (rt::Instance* c = camera()) engine->destroy(*c);
        frame();
    }
    zw::lockonparent* target(const char* kind, double x, double y) {
        return dynamic_cast<zw::lockonparent*>(zw::create_named(*engine, kind, x, y));
    }
    zw::aimcursor* cursor(int player = 0) const { return zw::aim_cursor(*engine, player); }
    // The id the cursor holds, none without a cursor.
    int locked() const {
        const zw::aimcursor* c = cursor();
        return c ? c->target.id() : rt::kNoone;
    }
    double lockontime(int id) const {
        auto* t = dynamic_cast<zw::lockonparent*>(engine->find(id));
        return t ? t->lockontime : -1;
    }
    // One frame with the button going down, then up again in the next.
    void tap(Button& b) {
        b.down = true;
        frame();
        b.down = false;
    }
};

}  // namespace zw_test
