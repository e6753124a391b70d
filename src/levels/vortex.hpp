#pragma once
// The End of the Universe: the wall that chases the cats and destroys what it reaches. Across the
// side-scrolling rooms it comes from the left along the view's left edge; in the rooms that run
// downward and in the box it comes from above along the view's top edge. It moves only while the
// level is live and a cat's body exists, drags in and removes what enters its catch zone, kills
// the cats it reaches, roars on its own emitter and draws itself radially blurred over a void.
// Others read its position and ask whether a point lies in its catch zone.
#include "runtime/core/engine.hpp"

namespace zw {

class vortex : public rt::Instance {
public:
    // The catch zone: in horizontal rooms everything left of this many pixels ahead of the line;
    // from above everything above this many pixels below the line.
    static constexpr double kAheadAcross = 176, kAheadFromAbove = 12;
    // Pull speeds and the distances from the pull point at which a pulled thing is finished.
    static constexpr double kPull = 8, kCatPull = 30, kReach = 4, kCatReach = 8;
    // The picture is drawn only while the line is less than this short of the view (across).
    static constexpr double kDrawLead = 300;
    // The roar's falloff: full within 75 px, silent from 125 px.
    static constexpr double kRoarReference = 75, kRoarMaximum = 125;

    double blur_amount = 0.2;
    double bright_amount = 1.5;
    int vor = -1;   // the picture before blurring, 360 x 176
    int emit = 0;   // the roar's emitter, 0 without audio
    double camy = 0;  // the camera's y as of the previous begin step (the box's chase term)

    void on_create() override;
    void on_destroy() override { release(); }
    void on_room_end() override { release(); }
    void on_begin_step() override;
    void on_end_step() override;
    void on_draw() override;
    void fields(rt::FieldSink& f) const override {
        f.add("blur_amount", blur_amount);
        f.add("bright_amount", bright_amount);
    }

    // Whether it comes from above here (the rooms that run downward and the box).
    bool from_above() const { return from_above_; }
    // Whether the point lies in the catch zone.
    bool catches(double px, double py) const {
        return from_above_ ? py < y + kAheadFromAbove : px < x + kAheadAcross;
    }
    // The pull point: the middle of a view standing at the line (from above, 88 px behind it).
    double pull_x() const { return from_above_ ? x - 180 : x; }
    double pull_y() const { return from_above_ ? y - 88 : y + 88; }
    // Where the roar's emitter stands with the view where it is: on the catch zone's front, level
    // with the listener, which the camera puts 180 and 88 px into the view.
    double roar_x(const rt::View& v) const { return from_above_ ? v.x + 180 : x + kAheadAcross; }
    double roar_y(const rt::View& v) const { return from_above_ ? y + kAheadFromAbove : v.y + 88; }
    // The frame's speed along its axis before the box's camera term: the room's speed, 0.8 for
    // each player holding "mdma".
    static double chase_speed(std::string_view room, bool mdma1, bool mdma2);

private:
    void move();
    void roar();
    // The catch pass; false once a cat has been finished, which ends the begin step.
    bool catch_pass();
    void release();
    // Its picture, the blur centred on (ox, oy).
    void draw_picture(rt::Renderer& r, double ox, double oy);

    bool from_above_ = false;
    bool box_ = false;
};

// Whether a vortex exists and the point lies in its catch zone.
bool in_vortex(const rt::Engine& e, double px, double py);

}  // namespace zw
