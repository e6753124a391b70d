#pragma once
// The cosmetic particles: flash explosions, falling background boxes, after-images, a charged
// shot's glow and sparks, smoke puffs and the specks of a box room's own gravity. None of them
// hurts, collides or changes the game; the busy ones are limited by the measured frame rate and a
// count. Those without a drawing of their own are moved and drawn by the run controller's draw
// pass (gamecontrol_draw.hpp).
#include "game/chance.hpp"
#include "game/ref.hpp"
#include "runtime/core/engine.hpp"

namespace zw {

struct PassDraw;

// Frame-rate gates and caps (measured frames a second, instance counts).
constexpr double kFlashCopiesStopFps = 10;  // copies stop once F <= this
constexpr int kFlashCopyCap = 15;           // a cosmexplosion's copies
constexpr double kBoxDebrisMakeFps = 30;    // F > this to create falling boxes
constexpr double kBoxDebrisMoveFps = 22;    // F > this to move and draw them
constexpr int kBoxDebrisCap = 64;
constexpr double kSparksFps = 30;           // F > this: sparks are drawn and removed
constexpr double kArmSparksFps = 45;        // F > this: an arm makes sparks
constexpr int kArmSparkCap = 64;
constexpr double kSmokeFps = 30;            // F >= this: fires make smoke
constexpr int kFireSmokeCap = 100;
constexpr double kGravSpecksFps = 35;
constexpr int kGravSpeckCap = 64;

// How many coloured copies a flash draws this frame for the murder streak `ms`: a stock explosion
// ms + random(2) (made whole by cutting the fraction off, as every such count of the game), a
// cosmexplosion min(ms / 2, 15).
int flash_copy_count(bool stock, double ms, rt::Random& random);
// Draws a flash: its copies (additive, random colours, stopping after the first once the measured
// rate is 10 or less), then itself in white at 0.95.
void draw_flash(rt::Instance& flash, bool stock);

class cosmstockexplosion : public rt::Instance {
public:
    void on_create() override;
    void on_animation_end() override { destroy(); }
    void on_draw() override { draw_flash(*this, true); }
};

class cosmexplosion : public rt::Instance {
public:
    void on_create() override;
    void on_animation_end() override { destroy(); }
    void on_draw() override { draw_flash(*this, false); }
};

// A box falling behind a box level; the draw pass moves and draws it into the background.
class boxbg : public rt::Instance {
public:
    double rot = 0;           // degrees a frame
    double viewx = 0, viewy = 0;  // the view's corner when it last moved with the camera
    void on_create() override;
    RT_DRAWS_NOTHING
    void fields(rt::FieldSink& f) const override { f.add("rot", rot); }
};

// An after-image that fades out over 20 frames.
class motiontrailparticle : public rt::Instance {
public:
    double trail_image = -1;  // the sprite to show; the blank trail picture by default
    // Set by a creator that made the picture at run time (a snapshot): it is freed with the
    // particle. The game's fixed sprites are never freed.
    bool owns_image = false;
    bool husk = false;  // a husk's picture is drawn dark grey
    void on_create() override;
    void on_alarm(int n) override;
    void on_step() override;
    void on_draw() override;
    void on_destroy() override { release(); }
    void on_room_end() override { release(); }
    void fields(rt::FieldSink& f) const override { f.add("trail_image", trail_image); }

private:
    void release();
};

// The glow of a charged shot, kept on the shot (`ob`); the draw pass moves and draws it.
class chargeparticle : public rt::Instance {
public:
    // Its share of the run controller's draw pass: every instance, painted on the pass's clock.
    static void run_draw(const PassDraw& d);
    Ref<> ob;
    double charge = 1;
    RT_DRAWS_NOTHING
    void fields(rt::FieldSink& f) const override {
        f.add("ob", ob.id());
        f.add("charge", charge);
    }
};

// A spark flying out of a glow or a charging arm (`ob`); the draw pass draws and removes it.
class minichargeparticle : public rt::Instance {
public:
    // Its share of the run controller's draw pass: every instance, painted on the pass's clock.
    static void run_draw(const PassDraw& d);
    Ref<> ob;
    double charge = 0;
    RT_DRAWS_NOTHING
    void fields(rt::FieldSink& f) const override {
        f.add("ob", ob.id());
        f.add("charge", charge);
    }
};
// An arm charging with "battery" makes random(4 x charge) sparks a frame, while F > 45 and fewer
// than 64 sparks exist.
void arm_sparks(rt::Engine& engine, const rt::Instance& arm, double charge);

// A puff of smoke, fiery red turning dark grey as it shrinks; the draw pass ages and draws it.
class smokeparticle : public rt::Instance {
public:
    // Its share of the run controller's draw pass: every instance, painted on the pass's clock.
    static void run_draw(const PassDraw& d);
    double colr = 219, colg = 32, colb = 23;
    void on_create() override;
    void on_outside_view() override { destroy(); }
    RT_DRAWS_NOTHING
    void fields(rt::FieldSink& f) const override {
        f.add("colr", colr);
        f.add("colg", colg);
        f.add("colb", colb);
    }
};

// A speck drifting with the gravity of the box room cell it is in.
class boxgravpart : public rt::Instance {
public:
    // Its share of the run controller's draw pass: every instance, painted on the pass's clock.
    static void run_draw(const PassDraw& d);
    void on_create() override { image_alpha = 0.25; }
    void on_step() override;
    void on_outside_view() override { destroy(); }
    RT_DRAWS_NOTHING
};

}  // namespace zw
