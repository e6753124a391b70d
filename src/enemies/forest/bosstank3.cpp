/*
 * Floats the flying tank near the view's top and ties a looping rotor sound to an emitter that
 * moves with it. on_create() acquires the emitter, each step moves it and starts the loop if it is
 * silent, and release() gives it back. The drift and the sound do not wait for the pilot, unlike
 * the rocking and hurting in fight_step().
 */
#include "enemies/forest/bosstank3.hpp"

#include "enemies/forest/bosstank1.hpp"
#include "game/by_name.hpp"
#include "game/chance.hpp"
#include "game/drawing.hpp"
#include "run/gamecontrol.hpp"
#include "runtime/audio/mixer.hpp"
#include "runtime/audio/sound_bank.hpp"
#include "runtime/gfx/renderer.hpp"

namespace zw {

namespace {

constexpr double kFloatBand = 88;  // below the view's top
constexpr double kRotorDy = 8;

}  // namespace

void bosstank3::on_create() {
    sprite_index = sprite_id(eng(), "bosstank3");
    image_xscale = -1;
    swing = -1;
    floatdir = 1;
    emit = 0;
    if (rt::Mixer* m = eng().audio) {
        emit = m->emitter_create();
        m->emitter_position(emit, x + kHeliDx, y);
        m->emitter_falloff(emit, 50, 200);
        m->emitter_gain(emit, 1);
    }
}

// Runs on destruction and at room end; zeroing `emit` makes a second call harmless.
void bosstank3::release() {
    rt::Mixer* m = eng().audio;
    if (m && emit != 0 && m->emitter_exists(emit)) m->emitter_free(emit);
    emit = 0;
}

void bosstank3::drift() {
    rt::Engine& e = eng();
    y += floatdir;
    const double bottom = e.view.y + kFloatBand;
    // Inside the band the direction flips at random, one step in five; the two tests after it
    // force the tank back once it is outside, whatever was drawn.
    if (y > 0 && y < bottom && one_in(e.random, 5)) floatdir = -floatdir;
    if (y < 0 && floatdir == -1) floatdir = 1;
    if (y > bottom) floatdir = -1;
}

void bosstank3::on_step() {
    rt::Engine& e = eng();
    fight_step();
    drift();
    if (rt::Mixer* m = e.audio; m && emit != 0) {
        m->emitter_position(emit, x + kHeliDx, y);
        const int heli = m->bank().find("heli");
        // The playing test keeps the loop from being started again on each step.
        if (heli >= 0 && !m->is_sound_playing(heli)) m->play_on(emit, heli, kHeliPriority, true);
    }
    // It starts mirrored at -1, so its death's growing scale ends it at 0.
    if (scale_gone(-image_xscale)) destroy();
}

void bosstank3::on_draw() {
    rt::Engine& e = eng();
    rt::Renderer* r = renderer(e);
    if (!r) return;
    const auto* gc = first_typed<gamecontrol>(e);
    const int rotor = sprite_id(e, "tankcopter");
    // Drawn before the tank, so the rotor lies behind it; without a run controller it stays on
    // frame 0.
    if (rotor >= 0) r->draw_sprite_ext(rotor, gc ? gc->clock() : 0, x, y + kRotorDy, 1, 1, 0, rt::kWhite, 1);
    draw_self();
}

void bosstank3::fields(rt::FieldSink& f) const {
    f.add("swing", swing);
    f.add("float", floatdir);
}

RT_KIND(bosstank3, rt::Instance);

}  // namespace zw
