// Stand-ins for the kinds the cats create and look for before their own behaviour stands: the arms,
// the death kinds and the fire shield. Each keeps only what the bodies' rules rely on.
#include "game/by_name.hpp"
#include "players/catbody.hpp"

namespace zw {

// The arm keeps to its body; aiming and firing come with its own work.
class catarm : public rt::Instance {
public:
    explicit catarm(int player_index) : player(player_index) {}
    const int player;
    void on_create() override { sprite_index = sprite_id(eng(), player == 0 ? "voltpugarm" : "roadkillcatarm"); }
    void on_end_step() override {
        rt::Instance* body = first_named(eng(), body_kind_of(player));
        if (!body) return;
        x = body->x;
        y = body->y;
    }
    void on_draw() override {}  // the world draw pass draws the arms
};
class voltpugarm : public catarm {
public:
    voltpugarm() : catarm(0) {}
};
class roadkillcatarm : public catarm {
public:
    roadkillcatarm() : catarm(1) {}
};
RT_KIND(voltpugarm, rt::Instance);
RT_KIND(roadkillcatarm, rt::Instance);

// A dead cat shows its death animation where it fell; the respawn comes with its own work.
class catdie : public rt::Instance {
public:
    explicit catdie(int player_index) : player(player_index) {}
    const int player;
    void on_create() override {
        sprite_index = sprite_id(eng(), player == 0 ? "voltpugdie" : "roadkillcatdie");
        mask_index = -1;
        image_index = 0;
        image_speed = 1;
        gravity = 0;
        set_speed(0);
    }
    void on_animation_end() override { image_speed = 0; }
};
class voltpugdie : public catdie {
public:
    voltpugdie() : catdie(0) {}
};
class roadkillcatdie : public catdie {
public:
    roadkillcatdie() : catdie(1) {}
};
RT_KIND(voltpugdie, rt::Instance);
RT_KIND(roadkillcatdie, rt::Instance);

// A fire shield burns where it was made for a short while.
class fireshield : public rt::Instance {
public:
    void on_create() override {
        sprite_index = sprite_id(eng(), "fireshield");
        alarm[0] = 30;
    }
    void on_alarm(int n) override {
        if (n == 0) destroy();
    }
};
RT_KIND(fireshield, rt::Instance);

}  // namespace zw
