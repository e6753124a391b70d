#pragma once
// A segment of the poptart's rainbow, laid at a running cat. Each segment is linked to the one laid
// before it nearest to the cat, and draws the band from that one to itself; its own sprite is never
// drawn. It trembles about its place, thins out over 34 frames, and hurts the first enemy it
// touches in every frame (writing the enemy contract itself, with no exemptions), but not while it
// lies on a cat. Its creator hands it its owner (the arm kind) and its link in `handed`.
#include "game/ref.hpp"
#include "players/parentamo.hpp"

namespace zw {

class enemyparent;

class poptartrainbow : public parentamo {
public:
    enum Alarm : int { kTakeLink = 0 };
    static constexpr double kDamage = 5;
    static constexpr double kScale = 2;     // its length, doubled when laid at speed
    static constexpr double kThinning = 0.03;  // of the y scale, a frame
    static constexpr double kBandHalf = 6;  // the band's half height at scale 1

    Ref<> link;    // the segment before it, taken one frame after it was made
    Ref<> handed;  // the link as its creator handed it

    bool orbits() const override { return false; }
    bool takes_lighter() const override { return false; }
    void on_create() override;
    void on_alarm(int n) override;
    void on_end_step() override;
    void on_outside_view() override { destroy(); }
    void on_draw() override;
    void fields(rt::FieldSink& f) const override;

private:
    bool on_a_cat() const;
    void hit(enemyparent& en);
};

}  // namespace zw
