/*
 * Types out a boss room's title by alarms and draws it in the GUI in flickering reds. on_create
 * picks the title by room name and arms the first alarm; on_alarm then raises ipos, and
 * on_draw_gui shows that many characters. Once the text is complete, a second alarm holds the
 * banner before it is removed.
 */
#include "enemies/bossintro.hpp"

#include <array>

#include "game/by_name.hpp"
#include "game/drawing.hpp"
#include "game/globals.hpp"
#include "game/glowtext.hpp"
#include "runtime/gfx/renderer.hpp"

namespace zw {

namespace {

constexpr int kLetterPriority = 40;
constexpr double kLayerW = 720, kLayerH = 352;
constexpr double kTextX = 360, kTextY = 56, kWrap = 358, kLineSep = 10;

struct Title {
    std::string_view room, text;
};
constexpr std::array<Title, 3> kTitles = {{
    {"forestboss", "BOSS: TWAEH TAEHNKS WAEHTH AEH SAEHFE BAEHTWAEHN THAEHM"},
    {"sewersboss", "BOSS: AEH.F.AEH"},
    {"hellboss", "BOSS: NAEHCK-MAEHNG"},
}};

}  // namespace

std::string_view bossintro::title_for(std::string_view room) {
    for (const Title& t : kTitles)
        if (t.room == room) return t.text;
    return {};
}

void bossintro::on_create() {
    sprite_index = sprite_id(eng(), "bossintro");
    image_speed = 1;
    istring = std::string(title_for(eng().room_name()));
    ipos = 0;
    // Leaves before any alarm is set, so a room without a title never types or sounds.
    if (istring.empty()) {
        destroy();
        return;
    }
    alarm[kType] = kFirstLetter;
}

void bossintro::on_alarm(int n) {
    if (n == kType) {
        // Spaces count as letters too. The 15 characters of the sewers title start at frame 15 and
        // end at 113; the next alarm, at 120, finds nothing left and starts the hold, which ends
        // at 210.
        if (ipos < static_cast<double>(istring.size())) {
            ipos += 1;
            play_sound(eng(), "stockexplode", kLetterPriority);
            alarm[kType] = kEachLetter;
        } else {
            alarm[kHold] = kHoldFrames;
        }
    } else if (n == kHold) {
        destroy();
    }
}

void bossintro::on_draw_gui() {
    rt::Engine& e = eng();
    rt::Random& rnd = e.random;
    // Four new reds every frame, drawn with or without a screen so a headless run keeps step.
    std::array<rt::Colour, 4> c{};
    // The cast drops the fraction, so a value under 256 stays within 0 to 255.
    for (rt::Colour& k : c) k = rt::rgb(static_cast<int>(rnd.random(256)), 0, 0);
    rt::Renderer* r = renderer(e);
    if (!r) return;
    const DrawStateKeeper keep(*r);
    const TextStateKeeper keep_text(*r);
    const rt::GuiLayer caller = r->gui_layer();
    switch_gui_layer(*r, calibrated_layout(r->screen().width, r->screen().height, kLayerW, kLayerH, glob()));
    r->set_blend(rt::BlendMode::normal);
    if (sprite_index >= 0) r->draw_sprite_ext(sprite_index, image_index, 0, 32, 2, 2, 0, rt::kWhite, 1);
    if (const rt::Font* f = font(glob().font1)) {
        r->set_font(f);
        r->set_halign(rt::HAlign::center);
        r->set_valign(rt::VAlign::middle);
        const std::string shown = istring.substr(0, static_cast<std::size_t>(ipos));
        r->draw_text_general(kTextX, kTextY, shown, kLineSep, kWrap, 2, 3, 0, c[0], c[1], c[2], c[3], 1);
    }
    // Puts back the layer saved above, or later GUI drawing would be laid out on the 720 by 352
    // one.
    switch_gui_layer(*r, caller);
}

void bossintro::fields(rt::FieldSink& f) const {
    f.add("istring", istring);
    f.add("ipos", ipos);
}

RT_KIND(bossintro, rt::Instance);

}  // namespace zw
