#include "enemies/enemyparent.hpp"

#include <cmath>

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

void hit_rule(const WorldPass& p, rt::Instance& inst, const std::function<void(rt::Instance&)>& draw,
              HitSound extra, bool stun_flash) {
    auto* en = dynamic_cast<enemyparent*>(&inst);
    if (!en) {
        draw(inst);
        return;
    }
    if (stun_flash && en->stunned != 0 && std::floor(p.rnd(3)) == 1) p.flash(rt::kWhite);
    const bool shielded = real_field(inst, "invulnerable").value_or(0) == 1;
    if (shielded) {
        p.flash(kShieldPurple);
    } else if (en->hurt == 1) {
        p.sound(inst, "enemyhurt", 50, 1, 1, true);
        p.flash(kHitRed);
        en->hp -= en->dam;
        if (extra.name) p.sound(inst, extra.name, extra.priority, extra.pitch);
    }
    draw(inst);
    p.unflash();
}

RT_KIND(enemyparent, changeparent);

}  // namespace zw
