/*
 * Runs the title screen: wind, music, the intro logo, the pacing hero and the launch into a run.
 * The step moves the wind and keeps the sounds going, while alarms time the hero, the smoke and
 * the landing. Drawing then scrolls by the wind, moves a launching hero, creates the explosion
 * that starts the run and advances the logo; the GUI draw composes the view last. The `menu` of
 * mmcontrol is shared state: "ani" holds back the pacing and one music track, and the end of the
 * intro sets it to "main".
 */
#include "frontend/fxcontrol.hpp"

#include <algorithm>
#include <cmath>
#include <optional>

#include "frontend/explosiontitle.hpp"
#include "frontend/mmcontrol.hpp"
#include "frontend/titlefly.hpp"
#include "frontend/titlesmoke.hpp"
#include "game/by_name.hpp"
#include "run/cosmetic.hpp"
#include "runtime/audio/sound_bank.hpp"
#include "game/drawing.hpp"
#include "game/globals.hpp"
#include "game/glowtext.hpp"
#include "game/menu_input.hpp"
#include "startup/savecontroller.hpp"

namespace zw {

namespace {

constexpr int kMusicPriority = 99, kWindPriority = 88, kSignPriority = 99;
constexpr double kTurnPause = 30, kSignStep = 2;
constexpr double kSignLeft = 169, kSignRight = 191, kTurnAt = 190;
constexpr double kFade = 0.05;

const char* const kBackdrop = "titlebgs";
const char* const kBeatenBackdrop = "titlebgsbeat";
const char* const kLayers = "titlelayers";
const char* const kShafts = "titleshafts";

// The source of chance handed to `wind_walk`: `whole` gives an integer from 1 to n, both included,
// and `below` a real number from 0 up to x.
struct EngineDraws {
    rt::Random& r;
    double whole(int n) { return static_cast<double>(r.irandom_range(1, n)); }
    double below(double x) { return r.random(x); }
};

// Alpha and colour go back to 1 and white, so later draws are not tinted by the rectangle.
void fill(rt::Renderer& r, double x1, double y1, double x2, double y2, rt::Colour c, double alpha) {
    r.set_colour(c);
    r.set_alpha(alpha);
    r.draw_rectangle(x1, y1, x2, y2, false);
    r.set_alpha(1);
    r.set_colour(rt::kWhite);
}

// A missing mixer or an unknown name counts as not stopped, so `keep_music` does not try to
// restart such a sound every step.
bool sound_stopped(const rt::Engine& e, const char* name) {
    if (!e.audio) return false;
    const int s = e.audio->bank().find(name);
    return s >= 0 && !e.audio->is_sound_playing(s);
}

}  // namespace

// Turns the wind into a sprite frame from 0 to 3: 0.3 gives floor(1.2) = 1, anything from 0.75 up
// gives 3, and a negative wind gives 0.
double wind_frame(double wind) { return wind < 0 ? 0 : std::min(3.0, std::floor(4 * wind)); }

void fxcontrol::on_create() {
    rt::Engine& e = eng();
    alarm[kSmokeAlarm] = 15;
    alarm[kSignAlarm] = 2;
    if (!e.exists<savecontroller>()) e.create<savecontroller>(0, 0);
    windsound = play_sound(e, "wind", kWindPriority, true);
    // The loop starts silent; `wind_step` raises its gain as the wind picks up.
    if (e.audio && windsound) e.audio->set_gain(windsound, 0, 0);
    if (rt::Renderer* r = renderer(e)) {
        wsurf = r->surface_create(360, 176);
        make_view_surface();
    }
    if (glob().beatgame == 0) {
        play_sound(e, "titleroomba", kMusicPriority, true);
        play_sound(e, "bgtitle", kMusicPriority, true);
    } else {
        play_sound(e, "titleflies", kMusicPriority, true);
    }
}

void fxcontrol::make_view_surface() { vsurf = make_view_target(eng()); }

void fxcontrol::release() {
    release_view_target(eng(), vsurf);
    free_surface(eng(), wsurf);
}

// ---------------------------------------------------------------- step

void fxcontrol::on_step() {
    wind_step();
    keep_music();
}

// The wind walks on before the mixer is looked at, because the scroll and the hero's frame need it
// even without sound.
void fxcontrol::wind_step() {
    EngineDraws d{eng().random};
    wind_walk(wind, windir, d);
    rt::Mixer* audio = eng().audio;
    if (!audio) return;
    if (!audio->is_playing(windsound)) windsound = play_sound(eng(), "wind", kWindPriority, true);
    // The gain is twice the wind, so 0.4 plays at 0.8; a negative wind is held at silence.
    if (windsound) audio->set_gain(windsound, std::max(0.0, 2 * wind), 0);
}

void fxcontrol::keep_music() {
    const GameGlobals& g = glob();
    if (!(g.beatsp == 0 && g.beatmp == 0)) return;
    rt::Engine& e = eng();
    const mmcontrol* mm = e.first<mmcontrol>();
    const bool launching = mm && mm->menu == "ani";
    // A launch lets this track stay stopped, while the next line still restarts the other one.
    if (!launching && sound_stopped(e, "titleroomba")) play_sound(e, "titleroomba", kMusicPriority, true);
    if (sound_stopped(e, "bgtitle")) play_sound(e, "bgtitle", kMusicPriority, true);
}

// ---------------------------------------------------------------- alarms

void fxcontrol::on_alarm(int n) {
    rt::Engine& e = eng();
    switch (n) {
    // He rests at 169 or 191, so comparing with 190 is enough to tell which end he is at.
    case kTurnAlarm: vpdir = vpx >= kTurnAt ? -1 : 1; break;
    case kRiseAlarm: ani = 1; break;
    case kLandAlarm:
        titfram = kLogoLanded;
        // The landed logo sits 1 px below the height where its slide ended.
        tity = kLogoY + 1;
        e.create<cosmstockexplosion>(x + kLogoX, y + kLogoY);
        break;
    case kSignAlarm:
        alarm[kSignAlarm] = kSignStep;
        sign_walk();
        break;
    case kSmokeAlarm:
        // Armed again even when no smoke is made, so the smoke starts by itself once the cover is
        // gone.
        alarm[kSmokeAlarm] = 2 + e.random.random(15);
        if (titlebga == 0 && glob().beatgame == 0) e.create<titlesmoke>(x + 221, y + 117);
        break;
    case kSpinAlarm: anii = 1; break;
    default: break;
    }
}

// The hero paces between 169 and 191 at half a pixel a frame, resting 30 frames at each end and
// knocking the sign at the left one.
void fxcontrol::sign_walk() {
    // While he rests `vpdir` is 0 and neither branch runs, until the turn alarm gives him a
    // direction again. The 22 px between the ends take 22 calls, 44 frames.
    const mmcontrol* mm = eng().first<mmcontrol>();
    if ((mm && mm->menu == "ani") || glob().beatgame != 0) return;
    if (vpdir == 1) {
        if (vpx < kSignRight) {
            vpx += 1;
        } else {
            vpdir = 0;
            alarm[kTurnAlarm] = kTurnPause;
        }
    } else if (vpdir == -1) {
        if (vpx > kSignLeft) {
            vpx -= 1;
        } else {
            play_sound(eng(), "titlesignhit", kSignPriority);
            vpdir = 0;
            alarm[kTurnAlarm] = kTurnPause;
        }
    }
}

// ---------------------------------------------------------------- the backdrop and the intro

// The draw event holds part of the title's logic (the launch motion and triggers, the intro's
// timeline), so it runs whether or not anything is drawn.
void fxcontrol::on_draw() {
    scroll += 3 * wind;
    draw_backdrop();
    draw_logo();
    advance_logo();
}

void fxcontrol::draw_backdrop() {
    rt::Engine& e = eng();
    rt::Renderer* r = renderer(e);
    const GameGlobals& g = glob();
    const bool beaten = g.beatgame == 1;
    const double c = scroll;
    // Optional because the keeper needs a renderer, and this method also runs without one.
    std::optional<DrawStateKeeper> keep;
    if (r) {
        keep.emplace(*r);
        if (!r->surface_exists(vsurf)) make_view_surface();
        r->clear(rt::kBlack, 1);
        r->set_blend(rt::BlendMode::normal);
        r->set_alpha(1);
        r->set_colour(rt::kWhite);
        const int bg = sprite_id(e, beaten ? kBeatenBackdrop : kBackdrop);
        const int blur = r->shader_find("gaussblur");
        static constexpr double kBlur[] = {2.5, 2.25, 2, 1.75};
        for (int f = 0; f < 4; ++f) {
            r->shader_set(blur);
            // Each of the four pictures blurs with the wind: at 0.4 the first gets a sigma of
            // 0.501 and the last 0.351. The added 0.001 keeps sigma off zero in still air, as a
            // Gaussian divides by it.
            r->shader_set_uniform(r->shader_uniform(blur, "sigma"), static_cast<float>(0.001 + kBlur[f] * wind / 2));
            r->shader_set_uniform(r->shader_uniform(blur, "blurSize"), 1.0f / 512);
            if (bg >= 0) r->draw_sprite(bg, f, x, y);
            r->shader_reset();
        }
        const int layers = sprite_id(e, kLayers);
        if (layers >= 0) {
            r->draw_sprite_tiled(layers, 0, x - c / 5, y + 176);
            r->draw_sprite_tiled(layers, 1, x - c / 5, y + 176);
        }
        if (bg >= 0) r->draw_sprite(bg, 4, x, y);
    }

    // The launches: the hero rises (campaign) or spins and grows (endless).
    if (ani == 1) vpy -= 1;
    // The spin speeds up with the size: from `vpxs` 0, the first three draws turn him by 1.5, 3
    // and 4.5 degrees.
    if (anii == 1) {
        vpxs += 0.3;
        vpys += 0.3;
        vpr += 5 * vpxs;
    }

    const double frame = wind_frame(wind);
    if (!beaten && r) {
        const mmcontrol* mm = e.first<mmcontrol>();
        const double tail = mm ? mm->image_index / 2 : 0;
        const int hero = sprite_id(e, "titlevoltpug"), tailspr = sprite_id(e, "voltpugtail"), guy = sprite_id(e, "titleguy");
        // The negative horizontal scale mirrors the sprite. The tail takes the same scale and
        // angle, so both grow and spin together.
        if (hero >= 0) r->draw_sprite_ext(hero, frame, x + vpx, y + vpy, -(1 + vpxs), 1 + vpys, vpr, rt::kWhite, 1);
        if (tailspr >= 0)
            r->draw_sprite_ext(tailspr, tail, x + vpx + 11, y + vpy - 2, -(1 + vpxs), 1 + vpys, vpr, rt::kWhite, 1);
        if (vpy > kLaunchTop && guy >= 0) r->draw_sprite_ext(guy, frame, x + 230, y + 142, 1, 1, 0, rt::kWhite, 1);
    }

    // Comes after the motion, so the height tested is the one just reached, and outside the
    // renderer checks, so a launch works without a picture.
    launch_triggers();

    if (beaten && r) {
        if (const int rk = sprite_id(e, "roadkill"); rk >= 0) r->draw_sprite(rk, 0, x + 200, y + 142);
    }
    for (titlefly* fly : e.all<titlefly>())
        if (r && fly->sprite_index >= 0)
            r->draw_sprite_ext(fly->sprite_index, fly->image_index, fly->x, fly->y, 1, 1, 0, rt::kWhite, 1);

    // The light shafts and the sun's disc, blurred outwards from the disc.
    const double a = e.random.random(2), b = e.random.random(2);
    if (!r) return;
    if (!r->surface_exists(wsurf)) wsurf = r->surface_create(360, 176);
    if (r->surface_set_target(wsurf)) {
        r->clear(rt::kBlack, 0);
        // More wind makes the shafts brighter and narrower: at 0.6 their alpha is 0.55 and their
        // horizontal scale 0.85.
        if (const int shafts = sprite_id(e, kShafts); shafts >= 0)
            r->draw_sprite_tiled_ext(shafts, 0, c * (1 + wind), 0, 1 - 0.25 * wind, 1, rt::kWhite, 0.15 + wind / 1.5);
        if (const int circ = sprite_id(e, "titlecirc"); circ >= 0)
            r->draw_sprite_ext(circ, 0, 300, 32, 1, 1, c, rt::kWhite, 0.8);
        r->surface_reset_target();
    }
    r->set_blend(rt::BlendMode::add);
    const int radial = r->shader_find("radialblur_hr");
    r->shader_set(radial);
    r->shader_set_uniform(r->shader_uniform(radial, "time"), static_cast<float>(game_millis(e) * 1000 * 0.04));
    // The two random offsets shake the centre of the blur by up to 2 px at each draw.
    r->shader_set_uniform(r->shader_uniform(radial, "mouse_pos"), static_cast<float>(296 + a),
                          static_cast<float>(28 + b));
    r->shader_set_uniform(r->shader_uniform(radial, "resolution"), 360, 176);
    r->shader_set_uniform(r->shader_uniform(radial, "radial_blur_offset"), static_cast<float>(0.15 + 0.1 * wind));
    r->shader_set_uniform(r->shader_uniform(radial, "radial_brightness"), 1);
    r->draw_surface(wsurf, x, y);
    r->shader_reset();
    r->set_blend(rt::BlendMode::normal);

    // These two layers come after the light, so they cover it.
    if (const int layers = sprite_id(e, kLayers); layers >= 0) {
        r->draw_sprite_tiled(layers, 2, x + 300 + c / 7, y + 176);
        r->draw_sprite_tiled(layers, 3, x + 300 + c / 7, y + 176);
    }
}

void fxcontrol::launch_triggers() {
    rt::Engine& e = eng();
    const bool o = pad_pressed(e.input, glob().p[0].cont, rt::pad::face1);
    // `vpy` drops by 1 a draw during the rise, so the equality holds for a single draw. A press
    // during the rise launches early.
    if (vpy == kLaunchTop || (o && ani == 1)) e.create<explosiontitle>(x + 230, y + 118);
    if (o && anii == 1) e.create<explosiontitlei>(x + 180, y + 88);
}

void fxcontrol::draw_logo() {
    rt::Engine& e = eng();
    rt::Renderer* r = renderer(e);
    if (!r) return;
    DrawStateKeeper keep(*r);
    fill(*r, x, y, x + 720, y + 352, rt::kBlack, titlebga);
    const int logo = sprite_id(e, "titleani");
    if (logo < 0) return;
    r->draw_sprite_ext(logo, titfram, x + titx, y + tity, 1, 1, 0, rt::kWhite, 1);
    // The next frame is laid over the current one with alpha `suba`, which makes a crossfade as
    // `suba` climbs.
    r->draw_sprite_ext(logo, titfram + 1, x + titx, y + tity, 1, 1, 0, rt::kWhite, suba);
    // While the cover is up the logo shows white on black.
    r->set_flash(rt::kWhite);
    r->draw_sprite_ext(logo, titfram, x + titx, y + tity, 1, 1, 0, rt::kWhite, titlebga);
    r->draw_sprite_ext(logo, titfram + 1, x + titx, y + tity, 1, 1, 0, rt::kWhite, titlebga);
    r->clear_flash();
}

// Steps of 0.01 and 0.025 do not add up to exactly 1 and 0 in binary; the intro's end test and
// the smoke wait for exact values, so each is snapped to the end it comes within half a step of.
void fxcontrol::advance_logo() {
    if (titfram < kLogoLast) titfram += 1;
    if (titfram == kLogoLast && suba < 1) {
        suba += 0.01;
        if (suba > 1 - 0.005) suba = 1;
    }
    if (suba >= 1) {
        titfram = kLogoMoving;
        suba = 0;
    }
    if (titfram != kLogoMoving) return;
    titx = std::min(kLogoX, titx + 1);
    tity = std::max(kLogoY, tity - 1);
    titlebga = std::max(0.0, titlebga - 0.025);
    if (titlebga < 0.0125) titlebga = 0;
    // The alarm test keeps a running landing alarm from being armed again at each draw, which
    // would put the landing off for ever.
    if (titx == kLogoX && tity == kLogoY && titlebga == 0 && !(alarm[kLandAlarm] > 0)) {
        alarm[kLandAlarm] = kLandFrames;
        if (mmcontrol* mm = eng().first<mmcontrol>()) mm->menu = "main";
    }
}

// Puts the logo where its slide would end and leaves the landing to the alarm. As that alarm is
// already running, `advance_logo` will not set `menu` to "main", so that is left to the caller.
void fxcontrol::skip_intro() {
    titlebga = 0;
    alarm[kLandAlarm] = kLandFrames;
    titx = kLogoX;
    tity = kLogoY;
    titfram = kLogoMoving;
    suba = 0;
}

// ---------------------------------------------------------------- the GUI layer

void fxcontrol::on_draw_gui() {
    rt::Engine& e = eng();
    rt::Renderer* r = renderer(e);
    // Taken before the countdown, so the first draw shows the full black. From 1 it clears in 20
    // draws, and a rounding rest below 0.025 becomes 0.
    const double fade = black;
    if (black > 0) {
        black -= kFade;
        if (black < kFade / 2) black = 0;
    }
    if (!r) return;
    if (!r->surface_exists(vsurf)) make_view_surface();
    compose_view_screen(e, *r, vsurf, fade);
}

void fxcontrol::fields(rt::FieldSink& f) const {
    f.add("titfram", titfram);
    f.add("titx", titx);
    f.add("tity", tity);
    f.add("suba", suba);
    f.add("titlebga", titlebga);
    f.add("wind", wind);
    f.add("windir", windir);
    f.add("black", black);
    f.add("vpx", vpx);
    f.add("vpy", vpy);
    f.add("vpr", vpr);
    f.add("vpxs", vpxs);
    f.add("vpys", vpys);
    f.add("vpdir", vpdir);
    f.add("ani", ani);
    f.add("anii", anii);
    f.add("scroll", scroll);
}

RT_KIND(fxcontrol, rt::Instance);

}  // namespace zw
