#pragma once
// The fire shield of the four fire items: a ball of fire on a cat. It grows in three steps, follows
// its cat in the begin step, step and end step (so that the cat's immunity tests find it where the
// cat is), smokes, burns the first enemy it touches in every frame, and lives while its cat's fire
// items feed it: an unfed shield vanishes at once when the cat holds the fire-ice, else it shrinks
// away. Its cat is the one nearer to where it was made; nothing needs to be handed to it.
//
// A fault mended: a shield whose cat holds none of the fire items (one made by the partner's
// fire-flower beside this cat) was never removed, and kept that cat immune to every hit for as long
// as its body lived. Such a shield counts as unfed and shrinks away like an unfed fire-flower one.
#include "game/ref.hpp"
#include "players/parentamo.hpp"

namespace zw {

struct PassDraw;
class catbody;

class fireshield : public parentamo {
public:
    static constexpr double kDamage = 10;
    static constexpr double kStartScale = 0.1;
    static constexpr double kGrowth = 0.3;   // a step, up to full size
    static constexpr double kShrink = 0.05;  // a frame on both axes
    static constexpr double kBinoculars = 1.25;  // for each player holding them
    static constexpr double kFedSpeed = 7;   // the speed either way that feeds a fire-flower or fire-ice shield

    Ref<> cat;          // the body it follows, none once gone
    double shrink = 0;  // 1 once it shrinks, for good

    // Its share of the run controller's draw pass: every instance, painted on the pass's clock.
    static void run_draw(const PassDraw& d);
    // Whether a cat's fire items feed a shield on it this frame.
    static bool fed_by(const catbody& c);

    bool orbits() const override { return false; }
    void on_create() override;
    void on_begin_step() override;
    void on_step() override;
    void on_end_step() override;
    RT_DRAWS_NOTHING
    void fields(rt::FieldSink& f) const override;

private:
    bool follow();  // onto its cat; false (and gone) when the cat is
    void keep();    // the keep rules; they may remove it
};

}  // namespace zw
