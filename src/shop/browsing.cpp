/*
 * Turns pad readings and one player's shop side into cursor moves, done states and the merchant's
 * lines. read_shop_pad fills a ShopPad, and shop_moves works out the new cursor from it through
 * wrap_step and skip_slots, while offer_text words a slot's content with shown_name and
 * item_class. The slots count from 1 to 9 in rows of three, and cursor 0 goes with a done player.
 * The stick latches live in ShopPlayer between frames, so shop_moves has to see the centred stick
 * too, or they would not re-arm.
 */
#include "shop/browsing.hpp"

#include <cmath>
#include <utility>

#include "game/menu_input.hpp"
#include "runtime/core/text.hpp"
#include "shop/items.hpp"
#include "shop/shopcontrol.hpp"

namespace zw {

namespace {

// The merchant speaks in its accent, which spells most vowel sounds as AEH.
constexpr std::pair<std::string_view, std::string_view> kShownNames[] = {
    {"shotgun", "SHAEHTGAEHN"},
    {"subm", "SAEHBMAEHCHAEHNE GAEHN"},
    {"gatling", "GAEHTLAEHNG GAEHN"},
    {"flak", "FLAEHK GAEHN"},
    {"tyriant", "SPAEHCESHAEHP"},
    {"wasp", "WAEHSP"},
    {"grenade", "GRAEHNAEHDE"},
    {"molotov", "MAEHLAEHTAEHVE"},
    {"lazer", "LAEHZAEHR"},
    {"eyeball", "AEHYEBAEHLL"},
    {"chainsaw", "CHAEHNSAEH"},
    {"baby", "BAEHBAEH"},
    {"flame", "FLAEHME"},
    {"boomerang", "BAEHMAEHRAEHNG"},
    {"snowball", "SNAEHBAEHLL"},
    {"javelin", "SPAEHR"},
    {"implosion", "AEHMPLAEHSAEHN"},
    {"gun", "GAEHN"},
    {"bread", "BRAEHD"},
    {"helmet", "FRAEHT HAEHLMAEHT"},
    {"anchor", "AEHNCHAEHR"},
    {"pot", "PAEHT"},
    {"pill", "PAEHLL"},
    {"poptart", "PAEHPTAEHRT"},
    {"binoculars", "BAEHNAEHCAEHLAEHRS"},
    {"cocaine", "CAEHCAEHNE"},
    {"firehat", "HAEHT AEHN FAEHRE"},
    {"fireflower", "FLAEHWAER AEHN FAEHRE"},
    {"fireice", "AEHCE AEHN FAEHRE"},
    {"firefire", "FAEHRE AEHN FAEHRE"},
    {"counter", "CAEHNTAEHR"},
    {"rustysyringe", "RAEHSTAEH SAEHRAEHNGE"},
    {"lighter", "LAEHGHTAEHR"},
    {"mdma", "MDMAEH"},
    {"chillpill", "CHAEHLL PAEHLL"},
    {"antiantiemetic", "AEHNTAEHAEHNTAEHAEHMAEHTAEHC"},
    {"clocknecklace", "CLAEHCKNAEHCKLAEHCE"},
    {"transfusion", "TRAEHNSFAEHSAEHN"},
    {"battery", "BAEHTTAEHRY"},
    {"coil", "CAEHLL"},
    {"pkamp", "PKAEHMP"},
    {"magnet", "MAEHGNAEHT"},
    {"coupon", "CAEHPAEHN"},
    {"shield", "SHAEHLD"},
    {"muscledrink", "MAEHSCLE DRAEHNK"},
    {"kittensatellite", "KAEHTTAEHN SAEHTELLAEHTE"},
    {"whistle", "WHAEHSTLE"},
    {"chewedwire", "AEH CHAEHWED WAEHRE"},
    {"helpinghand", "HAEHLPAEHNG HAEHND"},
    {"fork", "FAEHRK"},
    {"orbitalmrl", "AEHRBAEHTAEHL MRL"},
    {"flashlight", "FLAEHSHLAEHT"},
    {"boot", "BAEHT"},
    {"match", "MAEHTCH"},
};
// Compares the counts only: a new item needs a row here as well as a price, under the identifier
// spelled the same way.
static_assert(std::size(kShownNames) == kPricedItems);

// Meant for steps of one: from 9 a step on gives 10 and so 1, from 1 a step back gives 0 and so 9.
int wrap_step(int cursor, int dir) {
    const int c = cursor + dir;
    return c < 1 ? 9 : c > 9 ? 1 : c;
}

}  // namespace

ShopPad read_shop_pad(const rt::Input* in, double cont) {
    ShopPad pad;
    pad.connected = pad_connected(in, pad_slot(cont));
    if (!pad.connected) return pad;
    pad.h = pad_axis(in, cont, rt::pad::axis_left_h);
    pad.v = pad_axis(in, cont, rt::pad::axis_left_v);
    pad.left = pad_pressed(in, cont, rt::pad::dpad_left);
    pad.right = pad_pressed(in, cont, rt::pad::dpad_right);
    pad.up = pad_pressed(in, cont, rt::pad::dpad_up);
    pad.down = pad_pressed(in, cont, rt::pad::dpad_down);
    pad.buy = pad_pressed(in, cont, rt::pad::face1);
    pad.done = pad_pressed(in, cont, rt::pad::face4);
    return pad;
}

std::string_view shown_name(std::string_view item) {
    for (const auto& [id, name] : kShownNames)
        if (id == item) return name;
    return {};
}

// The lock is tested before the class, since a locked slot has no item class and would otherwise
// give no offer. The amounts named for ammo, 1 for "implosion" and 50 for the rest, must match
// what give_ammo adds in the purchase code.
std::optional<std::string> offer_text(std::string_view slot, double price, bool boxshop) {
    if (slot == kLocked)
        return std::string("LAEHCKED. YAEH WAEHNT?#") +
               (boxshop ? "AEHNLAEHCK AEHT'S BIO AEHN ZWOMP-PAIGN,#THAEHN WAEH'LL TAEHLK."
                        : "AEHNLAEHCK AEHT'S BIO AEHN ETERNA-ZWOMP,#THAEHN WAEH'LL TAEHLK.");
    const ItemClass what = item_class(slot);
    if (what == ItemClass::none) return std::nullopt;
    std::string text(shown_name(slot));
    if (what != ItemClass::ammo) text += ". YAEH WAEHNT?#$";
    else if (slot == "implosion") text += " AEHMAEH. YAEH WAEHNT? GAEHVE YAEH 1 FAEHR#$";
    else text += " AEHMAEH. YAEH WAEHNT? GAEHVE YAEH 50 FAEHR#$";
    return text + rt::number_text(price);
}

// The starting slot is tested first, so a filled one is returned at once. With 3 and 4 empty and 5
// filled, a skip from 3 with dir 1 ends at 5.
int skip_slots(const ShopPlayer& sp, int cursor, int dir) {
    int c = cursor;
    for (int looked = 0; looked < 9; ++looked) {
        if (sp.slot(c) != kNothing) return c;
        c = wrap_step(c, dir);
    }
    return cursor;
}

std::vector<const char*> shop_moves(ShopPlayer& sp, const ShopPad& pad) {
    std::vector<const char*> sounds;
    if (!pad.connected) return sounds;
    int c = static_cast<int>(sp.cursor);
    // A done player's cursor 0, or a value no slot has, starts from slot 1.
    if (c < 1 || c > 9) c = 1;
    // The latch lets a held stick move the cursor once, while a d-pad press moves it regardless.
    // The four blocks share c, so two directions in one frame add up.
    if ((pad.h < 0 && sp.ls == 0) || pad.left) {
        sounds.push_back("wpnslc");
        c = skip_slots(sp, wrap_step(c, -1), -1);
        sp.ls = 1;
    }
    if ((pad.h > 0 && sp.rs == 0) || pad.right) {
        sounds.push_back("amoslc");
        c = skip_slots(sp, wrap_step(c, 1), 1);
        sp.rs = 1;
    }
    if ((pad.v < 0 && sp.us == 0) || pad.up) {
        sounds.push_back("wpnslc");
        // From the top row the row step is dropped but the skip still runs, so the cursor stays on
        // a filled slot and leaves an empty one. From 5 the target is 2; if that is empty the
        // search goes back to 1, then 9. The sound plays even when the cursor ends where it was.
        c = skip_slots(sp, c - 3 <= 0 ? c : c - 3, -1);
        sp.us = 1;
    }
    if ((pad.v > 0 && sp.ds == 0) || pad.down) {
        sounds.push_back("amoslc");
        c = skip_slots(sp, c + 3 > 9 ? c : c + 3, 1);
        sp.ds = 1;
    }
    // A latch opens once the stick is centred or pushed the other way, so a swing straight from
    // left to right counts as a new move.
    if (pad.h >= 0) sp.ls = 0;
    if (pad.h <= 0) sp.rs = 0;
    if (pad.v >= 0) sp.us = 0;
    if (pad.v <= 0) sp.ds = 0;
    // Written only after a move, so a done player's 0 is not turned into the stand-by slot 1 by an
    // idle frame.
    if (!sounds.empty()) sp.cursor = c;
    return sounds;
}

DoneToggle done_toggle(ShopPlayer& sp, const ShopPlayer& other, bool y, double lives) {
    DoneToggle out;
    if (y && lives > 0) {
        if (sp.fin == 0) {
            sp.fin = 1;
            sp.cursor = 0;
            out.became_done = true;
            out.start_countdown = other.fin == 1;
        } else {
            sp.fin = 0;
            sp.cursor = 1;
        }
    }
    // A player without lives is marked done here without became_done or start_countdown being set,
    // as both come only from a Y press.
    if (lives <= 0) sp.fin = 1;
    return out;
}

// Exact comparisons: the alarm has to pass through these whole values for the tick to sound.
bool countdown_tick(double alarm) { return alarm == 90 || alarm == 60 || alarm == 30; }

// Rounding up keeps a figure for its whole second: 61 / 30 is just over 2 and shows 3, while 60
// shows 2.
int countdown_seconds(double alarm) { return static_cast<int>(std::ceil(alarm / 30)); }

}  // namespace zw
