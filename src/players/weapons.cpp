#include "players/weapons.hpp"

#include <utility>

#include "game/by_name.hpp"
#include "runtime/audio/mixer.hpp"

namespace zw {

const Weapon* weapon_named(std::string_view id) {
    for (const Weapon& w : kWeapons)
        if (w.id == id) return &w;
    return nullptr;
}

double* ammo_count(PlayerGlobals& p, std::string_view ammo) {
    static constexpr std::pair<std::string_view, double PlayerGlobals::*> kCounts[] = {
        {"wasp", &PlayerGlobals::wasps},         {"baby", &PlayerGlobals::babies},
        {"lazer", &PlayerGlobals::lazers},       {"chainsaw", &PlayerGlobals::chainsaws},
        {"grenade", &PlayerGlobals::grenades},   {"molotov", &PlayerGlobals::molotovs},
        {"eyeball", &PlayerGlobals::eyeballs},   {"flame", &PlayerGlobals::flames},
        {"snowball", &PlayerGlobals::snowballs}, {"boomerang", &PlayerGlobals::boomerangs},
        {"javelin", &PlayerGlobals::javelins},   {"implosion", &PlayerGlobals::implosions},
        {"gun", &PlayerGlobals::guns},
    };
    for (const auto& [id, count] : kCounts)
        if (id == ammo) return &(p.*count);
    return nullptr;
}

void play_tuned(rt::Engine& e, std::string_view sound, int priority, double pitch, double gain) {
    const int h = play_sound(e, sound, priority);
    if (!h) return;
    if (pitch != 1) e.audio->set_pitch(h, pitch);
    if (gain != 1) e.audio->set_gain(h, gain, 0);
}

}  // namespace zw
