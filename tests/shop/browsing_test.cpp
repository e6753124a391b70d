// Browsing the shop's grid: the offer for the slot under the cursor, the cursor's moves by stick
// and d-pad with their skips over empty slots, and the done toggle with its countdown.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shop/browsing.hpp"
#include "shop/shopcontrol.hpp"

namespace {

using zw::ShopPad;
using zw::ShopPlayer;
using Slots = std::vector<std::string>;

// Slot numbers run from 1 to 9 in rows of three: left and right change the number by one, up and
// down by three. Index 0 here is slot 1.
const Slots kFull = {"shotgun", "wasp", "pot", "bread", "helmet", "anchor", "pill", "poptart", "binoculars"};

// Fills the stock from slot 1, one above the vector's index, so the list must hold at least nine
// entries. What is not set here, such as fin, keeps its default.
ShopPlayer side(const Slots& slots, int cursor) {
    ShopPlayer sp;
    for (int s = 1; s <= 9; ++s) sp.stock[s] = rt::Value(slots[static_cast<std::size_t>(s - 1)]);
    sp.cursor = cursor;
    return sp;
}

ShopPad pad() {
    ShopPad p;
    p.connected = true;
    return p;
}
// Negative h is left and positive v is down, so stick(-1, 1) pushes down and to the left.
ShopPad stick(double h, double v) {
    ShopPad p = pad();
    p.h = h;
    p.v = v;
    return p;
}
ShopPad dpad(char d) {
    ShopPad p = pad();
    p.left = d == 'l';
    p.right = d == 'r';
    p.up = d == 'u';
    p.down = d == 'd';
    return p;
}

// Takes the grid by value, so kFull itself stays whole; the numbers in empty are slots, counted
// from 1.
Slots with_nothing(Slots s, std::initializer_list<int> empty) {
    for (int k : empty) s[static_cast<std::size_t>(k - 1)] = "nothing";
    return s;
}

TEST(ShopCursor, MovesWrapSidewaysStopAtTheTopAndBottomAndSkipEmptySlotsOnceEach) {
    struct Case {
        const char* name;
        Slots grid;
        int from;
        ShopPad input;
        int to;
        std::vector<std::string> sounds;
    };
    // With no filled slot to land on, skipping has to end after at most one lap of the grid, or
    // the move would never return.
    const Slots all_empty(9, "nothing");
    // Left and up skip backward, right and down skip forward. From slot 2 with 1 and 9 empty, left
    // goes to 1, then 9, and settles on 8; from slot 5 with 8 empty, down goes to 8, then 9. Up on
    // the top row keeps the slot but still skips if that slot is empty, and the sound is given
    // even when the cursor stays.
    const Case cases[] = {
        {"left on slot 1 wraps to slot 9", kFull, 1, dpad('l'), 9, {"wpnslc"}},
        {"left on slot 1 skips an empty slot 9 to 8", with_nothing(kFull, {9}), 1, dpad('l'), 8, {"wpnslc"}},
        {"right on slot 9 wraps to slot 1", kFull, 9, dpad('r'), 1, {"amoslc"}},
        {"left on slot 4 goes to the row above's end", kFull, 4, dpad('l'), 3, {"wpnslc"}},
        {"right skips forward over empty slots", with_nothing(kFull, {2, 3}), 1, dpad('r'), 4, {"amoslc"}},
        {"left skips backward over empty slots, wrapping", with_nothing(kFull, {1, 9}), 2, dpad('l'), 8, {"wpnslc"}},
        {"up keeps the column", kFull, 5, dpad('u'), 2, {"wpnslc"}},
        {"down keeps the column", kFull, 2, dpad('d'), 5, {"amoslc"}},
        {"up on the top row stays", kFull, 3, dpad('u'), 3, {"wpnslc"}},
        {"up on an emptied top slot skips backward", with_nothing(kFull, {3}), 3, dpad('u'), 2, {"wpnslc"}},
        {"down on the bottom row stays", kFull, 8, dpad('d'), 8, {"amoslc"}},
        {"down on an emptied bottom slot skips forward, wrapping", with_nothing(kFull, {9}), 9, dpad('d'), 1,
         {"amoslc"}},
        {"down onto an empty slot skips forward", with_nothing(kFull, {8}), 5, dpad('d'), 9, {"amoslc"}},
        {"a locked slot is not skipped", {"shotgun", "locked", "pot", "bread", "helmet", "anchor", "pill", "poptart",
                                          "binoculars"},
         1, dpad('r'), 2, {"amoslc"}},
        {"with all nine empty a move stops where it lands", all_empty, 1, dpad('r'), 2, {"amoslc"}},
        {"with all nine empty up on the top row stays", all_empty, 2, dpad('u'), 2, {"wpnslc"}},
        {"a diagonal push moves sideways, then up or down", kFull, 5, stick(-1, 1), 7, {"wpnslc", "amoslc"}},
        {"a diagonal up and right", kFull, 5, stick(0.8, -0.8), 3, {"amoslc", "wpnslc"}},
        {"the stick at rest moves nothing", kFull, 5, stick(0, 0), 5, {}},
    };
    for (const Case& c : cases) {
        ShopPlayer sp = side(c.grid, c.from);
        std::vector<std::string> sounds;
        for (const char* s : zw::shop_moves(sp, c.input)) sounds.push_back(s);
        EXPECT_EQ(sp.cursor, c.to) << c.name;
        EXPECT_EQ(sounds, c.sounds) << c.name;
    }
}

TEST(ShopCursor, AHeldStickMovesOnceAndAgainOnlyAfterLeavingThatDirection) {
    struct Frame {
        ShopPad input;
        int cursor;  // after the frame
    };
    struct Case {
        const char* name;
        int from;
        std::vector<Frame> frames;
    };
    // Easing the stick from -1 to -0.7 still counts as holding it left. Swinging straight from -1
    // to 1 leaves the left side without a rest at the centre, so the return moves again: 4, 5, 4.
    // The d-pad flags stand for a fresh press in that frame, so two frames with right set move
    // twice.
    const Case cases[] = {
        {"held left moves once", 5, {{stick(-1, 0), 4}, {stick(-1, 0), 4}, {stick(-0.7, 0), 4}}},
        {"back at the centre, a new push moves again", 5, {{stick(-1, 0), 4}, {stick(0, 0), 4}, {stick(-1, 0), 3}}},
        {"passing straight to the other side moves both ways", 5,
         {{stick(-1, 0), 4}, {stick(1, 0), 5}, {stick(-1, 0), 4}}},
        {"held down moves once", 2, {{stick(0, 1), 5}, {stick(0, 1), 5}, {stick(0, 0), 5}, {stick(0, 1), 8}}},
        {"each d-pad press moves, the stick held or not", 1, {{dpad('r'), 2}, {dpad('r'), 3}, {pad(), 3}}},
    };
    for (const Case& c : cases) {
        // One player goes through all the frames of a case, since whether the stick was already
        // held has to carry over from one call to the next.
        ShopPlayer sp = side(kFull, c.from);
        int f = 0;
        for (const Frame& fr : c.frames) {
            zw::shop_moves(sp, fr.input);
            EXPECT_EQ(sp.cursor, fr.cursor) << c.name << ", frame " << f;
            ++f;
        }
    }
    // A d-pad press together with a fresh push the same way is one move.
    ShopPlayer sp = side(kFull, 5);
    // Counted separately, the stick and the d-pad would take the cursor from 5 to 7 with two
    // sounds.
    ShopPad both = stick(1, 0);
    both.right = true;
    EXPECT_EQ(zw::shop_moves(sp, both).size(), 1u);
    EXPECT_EQ(sp.cursor, 6);
    // Without a pad nothing moves, whatever the rest of the read says.
    ShopPad gone = dpad('r');
    // The right press stays set, so only the missing connection can keep the cursor on 6.
    gone.connected = false;
    EXPECT_TRUE(zw::shop_moves(sp, gone).empty());
    EXPECT_EQ(sp.cursor, 6);
}

TEST(ShopOffer, TheMerchantNamesTheItemAndItsPriceOrTheModeThatUnlocksALockedSlot) {
    struct Case {
        const char* slot;
        double price;
        bool boxshop;
        const char* text;  // null: the text stays as it was
    };
    // Whole prices drop the cents and others show two digits, 17 against 2.50. Ammo also says how
    // many come with it, 50 or a single one for implosion. A locked slot shows no price and names
    // the mode other than the shop's own. The pistol, an emptied slot and an empty name give no
    // text.
    const Case cases[] = {
        {"shotgun", 21.68, false, "SHAEHTGAEHN. YAEH WAEHNT?#$21.68"},
        {"subm", 17, false, "SAEHBMAEHCHAEHNE GAEHN. YAEH WAEHNT?#$17"},
        {"wasp", 2.5, false, "WAEHSP AEHMAEH. YAEH WAEHNT? GAEHVE YAEH 50 FAEHR#$2.50"},
        {"javelin", 3.25, true, "SPAEHR AEHMAEH. YAEH WAEHNT? GAEHVE YAEH 50 FAEHR#$3.25"},
        {"implosion", 3, false, "AEHMPLAEHSAEHN AEHMAEH. YAEH WAEHNT? GAEHVE YAEH 1 FAEHR#$3"},
        {"chewedwire", 13.5, false, "AEH CHAEHWED WAEHRE. YAEH WAEHNT?#$13.50"},
        {"locked", 0, false,
         "LAEHCKED. YAEH WAEHNT?#AEHNLAEHCK AEHT'S BIO AEHN ETERNA-ZWOMP,#THAEHN WAEH'LL TAEHLK."},
        {"locked", 0, true, "LAEHCKED. YAEH WAEHNT?#AEHNLAEHCK AEHT'S BIO AEHN ZWOMP-PAIGN,#THAEHN WAEH'LL TAEHLK."},
        {"nothing", 0, false, nullptr},
        {"pistol", 0, false, nullptr},
        {"", 0, false, nullptr},
    };
    for (const Case& c : cases) {
        const auto text = zw::offer_text(c.slot, c.price, c.boxshop);
        if (c.text) EXPECT_EQ(text.value_or("<none>"), c.text) << c.slot;
        else EXPECT_FALSE(text.has_value()) << c.slot;
    }
}

TEST(ShopDone, YTogglesDoneAndStartsTheCountdownOnlyWhenBothAreDone) {
    struct Case {
        const char* name;
        double fin_before, other_fin, lives;
        bool y;
        double fin_after, cursor_after;
        bool became_done, countdown;
    };
    // Becoming done by Y puts the cursor on 0, off the grid, and going back to shopping puts it on
    // slot 1; starting at 4 tells both from an untouched cursor. Running out of lives sets fin but
    // leaves the cursor and reports neither a change nor a countdown.
    const Case cases[] = {
        {"Y while shopping with the partner shopping", 0, 0, 2, true, 1, 0, true, false},
        {"Y while shopping with the partner done", 0, 1, 2, true, 1, 0, true, true},
        {"Y while done returns to slot 1", 1, 1, 2, true, 0, 1, false, false},
        {"no Y changes nothing", 0, 1, 2, false, 0, 4, false, false},
        {"a player out of lives is done without a press", 0, 0, 0, false, 1, 4, false, false},
        {"Y from a player out of lives does nothing", 1, 1, 0, true, 1, 4, false, false},
    };
    for (const Case& c : cases) {
        ShopPlayer sp = side(kFull, 4), other = side(kFull, 1);
        sp.fin = c.fin_before;
        other.fin = c.other_fin;
        const zw::DoneToggle t = zw::done_toggle(sp, other, c.y, c.lives);
        EXPECT_EQ(sp.fin, c.fin_after) << c.name;
        EXPECT_EQ(sp.cursor, c.cursor_after) << c.name;
        EXPECT_EQ(t.became_done, c.became_done) << c.name;
        EXPECT_EQ(t.start_countdown, c.countdown) << c.name;
    }
    // Both pressing in one frame: player 1 first, so player 2's toggle finds player 1 done.
    ShopPlayer one = side(kFull, 2), two = side(kFull, 3);
    // The first call sets one.fin and the second reads it, so just one of the two calls starts the
    // countdown.
    EXPECT_FALSE(zw::done_toggle(one, two, true, 2).start_countdown);
    EXPECT_TRUE(zw::done_toggle(two, one, true, 2).start_countdown);
}

TEST(ShopDone, TheCountdownTicksAtEachSecondAndShowsThreeTwoOne) {
    // Thirty steps make a second: the tick falls on multiples of 30, and the number shown is the
    // alarm over 30 rounded up, so 61 gives 3 and 60 gives 2.
    const struct {
        double alarm;
        bool tick;
        int seconds;
    } cases[] = {{90, true, 3}, {89, false, 3}, {61, false, 3}, {60, true, 2}, {31, false, 2},
                 {30, true, 1}, {1, false, 1}};
    for (const auto& c : cases) {
        EXPECT_EQ(zw::countdown_tick(c.alarm), c.tick) << c.alarm;
        EXPECT_EQ(zw::countdown_seconds(c.alarm), c.seconds) << c.alarm;
    }
}

}  // namespace
