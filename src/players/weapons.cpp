/*
 * Finds weapon rows by identifier and plays sounds with a chosen pitch and gain.
 */
#include "players/weapons.hpp"

#include "game/by_name.hpp"
#include "runtime/audio/mixer.hpp"

namespace zw {

const Weapon* weapon_named(std::string_view id) {
    for (const Weapon& w : kWeapons)
        if (w.id == id) return &w;
    return nullptr;
}

void play_tuned(rt::Engine& e, std::string_view sound, int priority, double pitch, double gain) {
    const int h = play_sound(e, sound, priority);
    // A zero handle means nothing is playing, so there is nothing to tune.
    if (!h) return;
    if (pitch != 1) e.audio->set_pitch(h, pitch);
    if (gain != 1) e.audio->set_gain(h, gain, 0);
}

}  // namespace zw
