// The hat and item pop-ups: panels that slide in over every screen, one unlock at a time, each
// taking the next from its queue when its time is up.
#include <array>
#include <string_view>

#include "game/drawing.hpp"
#include "runtime/gfx/renderer.hpp"
#include "startup/savecontroller.hpp"

namespace zw {

namespace {

// By queue index: entry 2 is hat 1.
constexpr std::array<const char*, kHatCount + 2> kHatNames = {
    "", "",
    "BUCKET HAT", "AVIATOR HAT", "SPOOKY HAT", "SQUID HAT", "EQUINE HAT", "SPOOKIER HAT",
    "SHROOM HAT", "KITTY GIMP HAT", "FAMILIAR HAT", "EMPTY HAT", "PORK HAT", "SNAPBACK HAT",
    "COOL HAT", "FAST HAT", "PAPER HAT", "POP HAT", "FREE GIFT HAT", "ZAPLION",
    "FASHIONABLE HAT", "BOX HAT", "MERCHANT HAT", "BEEHIVE HAT", "THINKING HAT", "CLASSY HAT",
    "MEDICAL HAT", "AERODYNAMIC HAT", "MAGICAL HAT", "BABUSHKA HAT", "ASTRO HAT", "FESTIVE HAT"};

// By item-bio index.
constexpr std::array<const char*, kItemBioCount> kItemNames = {
    "SHOTGUN", "SUB-MACHINE GUN", "MINIGUN", "FLAK GUN", "TYRANT", "WASP AMMO", "GRENADE AMMO",
    "MOLOTOV AMMO", "LAZER AMMO", "EYEBALL AMMO", "CHAINSAW AMMO", "BABY AMMO", "BREAD",
    "FRUIT HELMET", "ANCHOR", "POT", "PILL", "TOASTER PASTRY", "BINOCULARS", "COCAINE",
    "HAT ON FIRE", "FLOWER ON FIRE", "ICE ON FIRE", "FIRE ON FIRE", "FLAME AMMO",
    "BOOMERANG AMMO", "SNOWBALL AMMO", "SPEAR AMMO", "IMPLOSION AMMO", "GUN AMMO", "COUNTER",
    "RUSTY SYRINGE", "LIGHTER", "MDMA", "CHILLPILL", "ANTI-ANTIEMETIC", "CLOCK NECKLACE",
    "TRANSFUSION", "BATTERY", "COIL", "PK-AMP", "MAGNET", "COUPON", "SHIELD", "MUSCLE DRINK",
    "KITTEN SATELLITE", "WHISTLE", "CHEWED WIRE", "HELPING HAND", "FORK", "ORBITAL M.R.L.",
    "FLASHLIGHT", "BOOT", "MATCH"};

constexpr rt::Colour kNameColour = 0x9CC7D5;
// Twice the 360 by 176 units the calibration shifts are counted in. Every position in draw_popups
// is in these layout units, not in screen pixels.
constexpr double kLayoutW = 720, kLayoutH = 352;

}  // namespace

// The index is that of hatunlock, so 2 gives "BUCKET HAT", while 0, 1 and anything out of range
// give an empty text.
const char* hat_popup_name(int queue_index) {
    return queue_index >= 0 && queue_index < static_cast<int>(kHatNames.size()) ? kHatNames[queue_index] : "";
}

const char* item_popup_name(int index) {
    return index >= 0 && index < kItemBioCount ? kItemNames[index] : "";
}

// Takes the lowest queued index, not the earliest unlock, and clears its entry so that it shows
// once. With nothing queued no field changes, so it can be called on every frame.
void savecontroller::take_next_hat() {
    for (std::size_t i = 0; i < hatunlock.size(); ++i) {
        if (hatunlock[i] != 1) continue;
        hatunlock[i] = 0;
        hatpos = kHatHidden;
        hatshown = static_cast<double>(i);
        hatshowing = true;
        return;
    }
}

// Works as take_next_hat does, but ibiogo = 1 is what starts the slide in. Index 0 is a real item
// here, so "none shown" has to be a negative itemshown.
void savecontroller::take_next_item() {
    for (std::size_t i = 0; i < ibiounlock.size(); ++i) {
        if (ibiounlock[i] != 1) continue;
        ibiounlock[i] = 0;
        itempos = kItemHidden;
        itemshown = static_cast<double>(i);
        ibiogo = 1;
        return;
    }
}

// Moves both panels by one frame. The slides come before the takes, so a panel taken now starts
// from its hidden position on the next call.
void savecontroller::advance_popups() {
    // The alarm is re-armed on every frame of the slide, so it runs out 120 frames after arrival.
    if (hatshowing && hatpos < kHatInPlace) {
        hatpos += kSlide;
        alarm[kHatAlarm] = kShowFrames;
        // Cuts off the overshoot of the last step, so the panel rests exactly in place even when
        // the distance is no multiple of kSlide.
        if (hatpos >= kHatInPlace) hatpos = kHatInPlace;
    }
    if (!hatshowing && hatpos > kHatGone) {
        hatpos -= kSlide;
        if (hatpos <= kHatGone) hatshown = 0;
    }
    // Indexes 0 and 1 are no hats, so a panel holding one gives way to the next in the queue. A
    // queued hat does not wait for the slide back either: it resets hatpos at once.
    if (!hatshowing || hatshown < 2) take_next_hat();

    if (ibiogo == 1 && itempos > kItemInPlace) {
        itempos -= kSlide;
        alarm[kItemAlarm] = kShowFrames;
        if (itempos <= kItemInPlace) itempos = kItemInPlace;
    }
    // ibiogo -1 is the way out. Unlike the hat, the next item waits until ibiogo has left -1 and
    // itemshown is negative; neither is set in this method.
    if (ibiogo == -1 && itempos < kItemHidden) itempos += kSlide;
    if (ibiogo != -1 && itemshown < 0) take_next_item();
}

// The pop-ups advance before the drawing and apart from it, so the queues and alarms run the same
// without a renderer.
void savecontroller::on_draw_gui() {
    advance_popups();
    draw_popups();
}

void savecontroller::draw_popups() {
    rt::Renderer* r = renderer(eng());
    // The hat is drawn only while hatshowing is set, so its slide back moves hatpos but is not
    // seen.
    const bool hat = hatshowing;
    // An ask with nothing queued has no item to show: no empty panel is drawn for it.
    const bool item = ibiogo == 1 && itemshown >= 0;
    if (!r || (!hat && !item)) return;

    // On the calibrated layout of every screen, so that the corners stay inside a TV's picture.
    const GameGlobals& g = glob();
    const rt::Image& screen = r->screen();
    // Pixels per view unit, which turn the calibration shift into pixels: on a screen 1080 wide
    // unit_x is 3, so a screenx of 10 moves the layout by 30 pixels.
    const double unit_x = screen.width / 360.0, unit_y = screen.height / 176.0;
    const rt::GuiLayer layer = rt::calibrated_gui(screen.width, screen.height, kLayoutW, kLayoutH, g.screenxs,
                                                  g.screenys, g.screenx * unit_x, g.screeny * unit_y);
    // All that is changed below is noted here and put back at the end, because other GUI drawing
    // may follow in the same frame. A new state change in this method needs its own pair.
    const rt::GuiLayer caller = r->gui_layer();
    const rt::Font* font_before = r->font();
    const rt::HAlign halign = r->halign();
    const rt::VAlign valign = r->valign();
    const rt::Colour tint = r->colour();
    const double alpha = r->alpha();
    const rt::BlendMode blend = r->blend();
    const int shader = r->shader_current();
    // The caller's GUI pass is closed before the layer is swapped, and a new one opened on the
    // pop-ups' layer; the end of the method does the same in reverse.
    r->end_gui();
    r->set_gui_layer(layer);
    r->begin_gui();
    r->set_blend(rt::BlendMode::normal);
    r->shader_reset();
    r->set_alpha(1);
    r->set_font(font(g.font1));
    r->set_halign(rt::HAlign::right);
    r->set_valign(rt::VAlign::top);

    const rt::SpriteBank* bank = sprite_bank(eng());
    // A missing sprite leaves out only its own picture; the name and its box are still drawn.
    const int panel = bank ? bank->find("achievementunlocked") : -1;
    // A name over a black box from 8 units left of it to the layout's right edge.
    const auto name_box = [r](std::string_view name, double top, double box_top, double box_bottom) {
        // For a name 100 wide the box runs from 610 to 720 and the right-aligned text ends at 718.
        // Without a font the width counts as 0 and only a narrow box is drawn.
        const double width = r->font() ? r->string_width(name) : 0;
        r->set_colour(rt::kBlack);
        r->draw_rectangle(kLayoutW - 2 - width - 8, box_top, kLayoutW, box_bottom, false);
        r->set_colour(kNameColour);
        if (r->font()) r->draw_text(kLayoutW - 2, top, name);
    };
    if (hat) {
        if (panel >= 0) r->draw_sprite_ext(panel, 0, kLayoutW, hatpos, 1, 1, 0, rt::kWhite, 1);
        // The icon frame is one past the queue index: hat 1, at index 2, uses frame 3. The item
        // icons below take their index as it is.
        if (const int ops = bank ? bank->find("achievementops") : -1; ops >= 0)
            r->draw_sprite_ext(ops, hatshown + 1, 616, hatpos + 16, 1, 1, 0, rt::kWhite, 1);
        name_box(hat_popup_name(static_cast<int>(hatshown)), hatpos + 2, hatpos, hatpos + 12);
    }
    if (item) {
        if (panel >= 0) r->draw_sprite_ext(panel, 1, kLayoutW, itempos, 1, 1, 0, rt::kWhite, 1);
        if (const int icons = bank ? bank->find("shopitems") : -1; icons >= 0)
            r->draw_sprite_ext(icons, itemshown, 636, itempos + 29, 1, 1, 0, rt::kWhite, 1);
        name_box(item_popup_name(static_cast<int>(itemshown)), itempos + 45, itempos + 43, itempos + 56);
    }

    // Put back before the pass is closed; the caller's layer is then set and its pass opened
    // again, so the caller can go on drawing as before.
    r->set_font(font_before);
    r->set_halign(halign);
    r->set_valign(valign);
    r->set_colour(tint);
    r->set_alpha(alpha);
    r->set_blend(blend);
    r->shader_set(shader);
    r->end_gui();
    r->set_gui_layer(caller);
    r->begin_gui();
}

}  // namespace zw
