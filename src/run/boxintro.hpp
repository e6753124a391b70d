#pragma once
// The entry box and the GO marker it leaves. The box waits hidden until the level is live, shows
// itself, falls 45 frames later at 8 px a frame trailing fire, lands, lets out the cats that still
// have lives, starts lifting the black cover and leaves a `gogo` behind.
#include <string_view>

#include "game/ref.hpp"
#include "runtime/core/engine.hpp"

namespace zw {

class boxintro : public rt::Instance {
public:
    enum Alarm : int { kDrop = 0 };
    static constexpr double kDropFrames = 45;
    static constexpr double kFallSpeed = 8;

    Ref<> fire;  // the burning patch of its trail
    double ang = 0;            // where the GO marker's arrow will point

    void on_create() override;
    void on_step() override;
    void on_alarm(int n) override;
    void fields(rt::FieldSink& f) const override;

    // The cats, the explosion, the cover lifted, the marker; the box goes.
    void land();

private:
    void trail_fire();
};

// Whether a falling entry box at height `y` stops, given that it touches terrain or liquid, or has
// reached the bottom of the view (`touching`). Terrain high up in the view does not stop it, so the
// cats always come out in the lower part of the view.
bool entry_box_lands(std::string_view room, double y, const rt::View& view, bool touching);

// The GO marker: an arrow pointing along `ang` and the shout, until the room ends.
class gogo : public rt::Instance {
public:
    double ang = 0;
    void on_draw() override;
    void fields(rt::FieldSink& f) const override { f.add("ang", ang); }
};

}  // namespace zw
