#include "enemies/enemyparent.hpp"

#include "game/by_name.hpp"

namespace zw {

void enemyparent::on_alarm(int n) {
    if (n == kHitAlarm) {
        hurt = 0;
        dam = 0;
    } else if (n == kStunAlarm) {
        stunned = 0;
        stunner = 0;
    }
}

void enemyparent::on_end_step() {
    if (lockontime > 0) lockontime -= 1;
}

void enemyparent::fields(rt::FieldSink& f) const {
    f.add("hp", hp);
    f.add("dam", dam);
    f.add("hurt", hurt);
    f.add("stunned", stunned);
    f.add("stunner", stunner);
    f.add("lockontime", lockontime);
}

void standinenemy::setup(const char* sprite, double health) {
    sprite_index = sprite_id(eng(), sprite);
    hp = health;
}

RT_KIND(enemyparent, changeparent);

}  // namespace zw
