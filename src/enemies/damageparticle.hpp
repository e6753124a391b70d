#pragma once
// The floating damage number of a hit: it flies off sideways under a light gravity, turning slowly,
// and leaves with the view or as soon as the game runs below 20 frames a second. Its creator sets
// `dam` (the number) and its vertical speed after the create event.
#include <cstdint>
#include <string>

#include "runtime/core/engine.hpp"

namespace zw {

class damageparticle : public rt::Instance {
public:
    double dam = 0;
    // The tilt's clock, one a frame from a random start. It is the number's own rather than its
    // sprite's frame, so it never wraps and the number keeps turning for as long as it flies.
    double counter = 0;

    // The number as it is shown: `dam` rounded to a whole number (7.6 shows 8).
    std::string shown() const;

    void on_create() override;
    void on_step() override;
    void on_outside_view() override { destroy(); }
    void on_draw() override;
    void fields(rt::FieldSink& f) const override;

private:
    // The text last made for `dam` (by its bits, so -0 and 0 stay apart), kept so that a number is
    // not formatted again in every frame it is drawn.
    mutable std::uint64_t shown_bits_ = 0;
    mutable std::string shown_text_;
    mutable bool shown_made_ = false;
};

// How the floating texts set off once their speeds are drawn: the tilt's clock at a random start,
// the speeds halved, and a light gravity toward the world's, `share` of it (half that in sewage).
void float_away(rt::Instance& text, double& counter, double share);

// A damage number showing `dam` at (x, y), rising at `vspeed`; null when none could be made.
damageparticle* show_damage(rt::Engine& e, double x, double y, double dam, double vspeed);

}  // namespace zw
