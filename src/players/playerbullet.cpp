// A stand-in for the bullet until the projectile core stands: it keeps the creation values and the
// pattern fields the muzzle sets, and leaves at its set-up frame.
#include "players/playerbullet.hpp"

#include "game/by_name.hpp"

namespace zw {

// The bullet waits invisible and still for its set-up, and leaves there; the projectile core gives
// it its flight.
void playerbullet::on_create() {
    sprite_index = sprite_id(eng(), "playerbullet");
    visible = false;
    image_speed = 0;
    alarm[kSetUp] = 1;
    alarm[kDestroyable] = 5;
}
void playerbullet::on_alarm(int n) {
    if (n == kSetUp) destroy();
    if (n == kDestroyable) destroyable = 1;
}
void playerbullet::fields(rt::FieldSink& f) const {
    auto owner = [&](const char* name, const rt::Kind* k) {
        if (k) f.add(name, k->name);
        else f.add(name, 0.0);
    };
    f.add("dam", dam);
    f.add("ordam", ordam);
    owner("plyr", plyr);
    f.add("rng", rng);
    f.add("orbit", orbit);
    f.add("charge", charge);
    f.add("spd", spd);
    f.add("dur", dur);
    owner("pl", pl);
    f.add("hh", hh);
    f.add("destroyable", destroyable);
}
RT_KIND(playerbullet, rt::Instance);

}  // namespace zw
