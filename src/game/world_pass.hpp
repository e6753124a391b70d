#pragma once
// What a kind is handed when the camera's world draw pass paints it: each kind the pass draws
// defines a static `world_draw(const WorldPass&)` in its own file, and the pass calls them in its
// fixed layer order. With the drawing steps those kinds share: plain copies, walking legs and
// their footsteps.
#include <functional>
#include <string>
#include <string_view>

#include "game/by_name.hpp"
#include "game/globals.hpp"
#include "runtime/audio/mixer.hpp"
#include "runtime/audio/sound_bank.hpp"
#include "runtime/core/engine.hpp"
#include "runtime/gfx/renderer.hpp"

namespace zw {

// The flash of a hit, and of a hit that a shield keeps off.
inline constexpr rt::Colour kHitRed = rt::rgb(255, 0, 0);
inline constexpr rt::Colour kShieldPurple = rt::rgb(128, 0, 128);

// One frame of the camera's world draw pass: the engine, the renderer (null headless), the
// room's clock C and the measured frame rate F. Every drawing call does nothing without a renderer,
// while the random draws and state changes happen either way, so a headless run keeps step.
struct WorldPass {
    rt::Engine& e;
    rt::Renderer* r;
    const GameGlobals& g;
    std::string room;
    double C = 0;
    double F = 0;

    double rnd(double n) const { return e.random.random(n); }

    // What every layer leaves behind.
    void normal() const {
        if (!r) return;
        r->clear_flash();
        r->set_blend(rt::BlendMode::normal);
        r->set_alpha(1);
        r->shader_reset();
    }
    void flash(rt::Colour c) const {
        if (r) r->set_flash(c);
    }
    void unflash() const {
        if (r) r->clear_flash();
    }
    void blend(rt::BlendMode m) const {
        if (r) r->set_blend(m);
    }
    void passthrough() const {
        if (r) r->shader_set("passthrough");
    }

    void sprite(int spr, double frame, double x, double y, double xs, double ys, double ang, rt::Colour c,
                double a) const {
        if (r && spr >= 0) r->draw_sprite_ext(spr, frame, x, y, xs, ys, ang, c, a);
    }
    void sprite(std::string_view name, double frame, double x, double y, double xs = 1, double ys = 1,
                double ang = 0, rt::Colour c = rt::kWhite, double a = 1) const {
        if (r) sprite(sprite_id(e, name), frame, x, y, xs, ys, ang, c, a);
    }
    // The instance's own sprite and frame at its position, with its own scale, turn, blend and opacity.
    void plain(const rt::Instance& i) const {
        sprite(i.sprite_index, i.image_index, i.x, i.y, i.image_xscale, i.image_yscale, i.image_angle,
               i.image_blend, i.image_alpha);
    }
    // A copy at the previous position, current frame and scale.
    void afterimage(const rt::Instance& i, double angle, double alpha) const {
        sprite(i.sprite_index, i.image_index, i.xprevious, i.yprevious, i.image_xscale, i.image_yscale, angle,
               i.image_blend, alpha);
    }

    bool playing(const char* name) const {
        rt::Mixer* m = e.audio;
        if (!m) return false;
        const int s = m->bank().find(name);
        return s >= 0 && m->is_sound_playing(s);
    }
    void sound(const rt::Instance& at, const char* name, int priority, double pitch = 1, double gain = 1,
               bool unless_playing = false) const {
        rt::Mixer* m = e.audio;
        if (!m) return;
        const int s = m->bank().find(name);
        if (s < 0 || (unless_playing && m->is_sound_playing(s))) return;
        const rt::SoundHandle h = m->play_at(s, at.x, at.y, 50, 200, priority, false);
        if (!h) return;
        if (pitch != 1) m->set_pitch(h, pitch);
        if (gain != 1) m->set_gain(h, gain, 0);
    }

    // Every instance of the kind (and its children) in instance order; nothing for a kind not in
    // the game.
    void each(const rt::Kind* kind, const std::function<void(rt::Instance&)>& fn) const {
        if (!kind) return;
        for (rt::Instance* i : e.instances_of(kind))
            if (i->alive() && i->active()) fn(*i);
    }
    void each(std::string_view kind, const std::function<void(rt::Instance&)>& fn) const {
        each(kind_named(e, kind), fn);
    }
    template <class T>
    void each(const std::function<void(rt::Instance&)>& fn) const {
        each(kind_for<T>(e), fn);
    }
};

// A real field as the instance's kind shows it in state dumps, or `fallback`.
double field_or(const rt::Instance& i, std::string_view name, double fallback);

void draw_plain(const WorldPass& p, rt::Instance& i);

// A fast shot's streak: its sprite at its current frame stretched from its previous position to its
// current one, a scaled sprite's width and height out on the side its heading points to.
void streak(const WorldPass& p, const rt::Instance& i, double alpha);

// A glowing thing's halo: 1 to 4 copies of `sprite` at the frame before the instance's own, at its
// previous position, turned as it is, each axis of its scale pushed 0.2 to 0.5 away from zero, at
// opacity (0.3 to 0.55) x `alpha`.
void glow_copies(const WorldPass& p, const rt::Instance& i, int sprite, double alpha);

// Back leg, body, front leg; the P1 leg shows frame C + 11, the P2 leg frame C.
struct Walker {
    const char* leg;
    double p1x, p1y, p2x, p2y;
};

// A bare footstep on the walk's beat (every 18 frames of `clock`, and `later` frames after); a
// negative `step_gain` draws the gain at random.
void footsteps(const WorldPass& p, const rt::Instance& i, double clock, double step_gain, double later = 11);
// The legs (when `legs`) about the body; `gun_body` turns the body to its `aim` instead of facing.
void walker(const WorldPass& p, rt::Instance& i, const Walker& w, bool gun_body, bool legs);

}  // namespace zw
