// The controls overlay's labels: which action's name stands beside each of the fourteen buttons
// for a layout, and which layout a control scheme picks.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "game/controls_overlay.hpp"
#include "game/globals.hpp"

namespace {

using Labels = std::map<int, std::string>;  // button code -> label; buttons left out show "NOTHING"

// The labels come back in the order of kOverlayPlaces, so index i pairs a place's button code with
// its text. Dropping "NOTHING" lets a case list just the buttons that show an action, while an
// unexpected label still fails the comparison as an extra key.
Labels labels_of(const zw::Layout& l) {
    Labels out;
    const auto labels = zw::overlay_labels(l);
    for (std::size_t i = 0; i < zw::kOverlayPlaces.size(); ++i)
        if (labels[i] != "NOTHING") out[zw::kOverlayPlaces[i].code] = std::string(labels[i]);
    return out;
}

// The nine values fill the layout by position, and all are doubles, so two swapped arguments would
// still compile and merely test another binding. -1 stands for an unbound action.
zw::Layout layout(double run, double jump, double shoot, double lockon, double switchtarget, double amoslcu,
                  double amoslcd, double wpnslcl, double wpnslcr) {
    return {run, jump, shoot, lockon, switchtarget, amoslcu, amoslcd, wpnslcl, wpnslcr};
}

TEST(ControlsOverlay, EachButtonShowsTheLastActionBoundToItAndNothingElse) {
    struct Case {
        const char* name;
        zw::Layout l;
        Labels expect;
    };
    // When two actions share a button, the one later in the argument order wins: run and shoot
    // both on 32775 show "SHOOT", and lock on and switch target both on 32769 show "SWCHTGT".
    const Case cases[] = {
        {"the fixed default layout", zw::GameGlobals{}.d,
         {{32779, "WPNSLCR"}, {32780, "AMOSLCD"}, {32775, "RUN"}, {32776, "JUMP"}, {32773, "LOCK ON"},
          {32774, "SHOOT"}, {32772, "SWCHTGT"}}},
        {"run and shoot on one button: the later action", layout(32775, -1, 32775, -1, -1, -1, -1, -1, -1),
         {{32775, "SHOOT"}}},
        {"lock on and switch target on one button", layout(-1, -1, -1, 32769, 32769, -1, -1, -1, -1),
         {{32769, "SWCHTGT"}}},
        {"all nine unbound", layout(-1, -1, -1, -1, -1, -1, -1, -1, -1), {}},
        {"the pause button and a stick axis are shown nowhere",
         layout(32778, 32785, 32771, -1, -1, -1, -1, -1, -1), {{32771, "SHOOT"}}},
        {"the direction pad", layout(-1, -1, -1, -1, -1, 32781, 32782, 32783, 32784),
         {{32781, "AMOSLCU"}, {32782, "AMOSLCD"}, {32783, "WPNSLCL"}, {32784, "WPNSLCR"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(labels_of(c.l), c.expect);
    }
}

TEST(ControlsOverlay, TheSchemePicksTheDefaultLayoutOrLayoutAOrB) {
    zw::GameGlobals g;
    g.a.run = 32771;
    g.b.run = 32770;
    // Addresses are compared, so the scheme must yield the layout inside g itself and not an equal
    // copy.
    EXPECT_EQ(&zw::scheme_layout(g, 0), &g.d);
    EXPECT_EQ(&zw::scheme_layout(g, 1), &g.a);
    EXPECT_EQ(&zw::scheme_layout(g, 2), &g.b);
    EXPECT_EQ(&zw::scheme_layout(g, 7), &g.d) << "an unknown scheme shows the fixed layout";
    // The player index counts from 0, the text from 1.
    EXPECT_EQ(zw::reconnect_text(0), "PLAYER 1 RECONNECT GAMEPAD");
    EXPECT_EQ(zw::reconnect_text(1), "PLAYER 2 RECONNECT GAMEPAD");
}

}  // namespace
