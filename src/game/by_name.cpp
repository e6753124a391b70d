/*
 * Turns names into engine objects and acts on them, answering a name it cannot find with null, an
 * empty list, false, -1 or 0. Kind lookups go through kind_named, and the sound calls first look
 * the name up in the mixer's bank. Callers therefore need no test of their own for a kind, a sound
 * or the audio.
 */
#include "game/by_name.hpp"

#include "runtime/audio/mixer.hpp"
#include "runtime/audio/sound_bank.hpp"
#include "runtime/collision/space.hpp"
#include "runtime/core/fields.hpp"

#include <string>

namespace zw {

rt::Kind* kind_named(const rt::Engine& engine, std::string_view name) {
    return engine.kinds().find(name);
}

std::vector<rt::Instance*> instances_named(const rt::Engine& engine, std::string_view name) {
    const rt::Kind* k = kind_named(engine, name);
    if (!k) return {};
    return engine.instances_of(k);
}

bool any_named(const rt::Engine& engine, std::string_view name) {
    const rt::Kind* k = kind_named(engine, name);
    return k && engine.any(k);
}

rt::Instance* first_named(const rt::Engine& e, std::string_view name) {
    rt::Kind* k = kind_named(e, name);
    return k ? e.first(k) : nullptr;
}

rt::Instance* create_named(rt::Engine& engine, std::string_view name, double x, double y) {
    rt::Kind* k = kind_named(engine, name);
    return k ? engine.create(k, x, y) : nullptr;
}

std::optional<rt::Value> peek_field(const rt::Instance& inst, std::string_view name) {
    return rt::read_field(inst, name);
}

// A field that holds something other than a real counts as absent, so a caller cannot tell the two
// cases apart.
std::optional<double> real_field(const rt::Instance& inst, std::string_view name) {
    const std::optional<rt::Value> v = peek_field(inst, name);
    if (!v || !v->is_real()) return std::nullopt;
    return v->real();
}

int sprite_id(const rt::Engine& e, std::string_view name) { return e.sprites ? e.sprites->find(name) : -1; }

int play_sound(rt::Engine& engine, std::string_view name, int priority, bool loop) {
    if (!engine.audio) return 0;
    const int s = engine.audio->bank().find(name);
    // The bank reports an unknown name as a negative number, which must become 0 here because
    // callers read 0 as no sound.
    return s < 0 ? 0 : engine.audio->play(s, priority, loop);
}

int play_sound_at(rt::Engine& engine, std::string_view name, double x, double y, int priority, double pitch) {
    if (!engine.audio) return 0;
    const int s = engine.audio->bank().find(name);
    if (s < 0) return 0;
    const rt::SoundHandle h = engine.audio->play_at(s, x, y, 50, 200, priority, false);
    // Pitch belongs to the playing sound, so it can only be set once a handle exists.
    if (h && pitch != 1) engine.audio->set_pitch(h, pitch);
    return h;
}

bool sound_is_playing(const rt::Engine& engine, std::string_view name) {
    if (!engine.audio) return false;
    const int s = engine.audio->bank().find(name);
    return s >= 0 && engine.audio->is_sound_playing(s);
}

bool touches_named(const rt::Instance& inst, std::string_view kind) {
    const rt::Kind* k = kind_named(inst.eng(), kind);
    return k && inst.eng().space().place_meeting(inst, inst.x, inst.y, k);
}

}  // namespace zw
