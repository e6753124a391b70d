// What the pause shows: a flickering picture of the view's size (a backdrop in the owner's colours,
// scattered copies of a garbled title, now and then one eerie line, the current menu screen), laid
// calibrated onto the screen, the paper over it, and each player's controls overlay.
#include <algorithm>

#include "game/calibration_screen.hpp"
#include "game/chance.hpp"
#include "game/controls_overlay.hpp"
#include "game/drawing.hpp"
#include "game/globals.hpp"
#include "game/glowtext.hpp"
#include "game/menu_input.hpp"
#include "runtime/core/text.hpp"
#include "runtime/input/input.hpp"
#include "screens/pause.hpp"
#include "startup/savecontroller.hpp"

namespace zw {

namespace {

// Matches the 360 by 176 that on_create gives the view; the centred x of 180 used for the rows and
// texts below is half this width.
constexpr double kPictureW = 360, kPictureH = 176;
// A save sets the notice to 3, and its opacity is capped at 1, so it stays solid for about 200
// drawn frames and then fades over the last 100.
constexpr double kSavedFade = 0.01;
constexpr double kOverlayY = 88;
constexpr double kOverlayX[2] = {61, 485};
constexpr double kOverlayBacking = 0.45, kOverlayPicture = 0.85;
constexpr double kReconnectX = 90, kReconnectY = 47;  // from the overlay's origin
// The final boss room's pattern, tiled over the layer while the mind lies open.
constexpr const char* kFinalPattern = "fbpattern";

// One row picture of `settingsops`: the plain frame, or the one after it when highlighted.
struct Row {
    double frame, y;
};
// The order must follow the option numbers handle_screen acts on: the entry at index 0 is option
// 1, and so on.
constexpr Row kMainRows[] = {{20, 34}, {12, 55}, {10, 76}, {22, 97}};  // resume, picture, audio, quit
constexpr Row kQuitRows[] = {{16, 76}, {18, 97}};                    // yes, no
constexpr double kAudioBackY = 127;
constexpr double kSliderY[2] = {45, 89};  // music, master
constexpr double kPercentBelow = 10;
constexpr const char* kQuitQuestion = "ARE YOU SURE YOU##WANT TO QUIT?";

// `option` counts from 1 and `i` from 0. On the main screen, option 2 draws frames 20, 13, 10 and
// 22.
void draw_rows(rt::Renderer& r, const rt::SpriteBank* bank, const Row* rows, int n, double option) {
    for (int i = 0; i < n; ++i)
        draw_sprite_named(r, bank, "settingsops", rows[i].frame + (option == i + 1 ? 1 : 0), 180, rows[i].y);
}

PauseText roll_text(rt::Random& rnd, std::string_view text) {
    PauseText t;
    t.text = text;
    const auto channel = [&rnd] { return static_cast<int>(rnd.irandom(255)); };
    // Three declarators in one statement run left to right; as arguments inside the rgb call their
    // order would be unspecified, and the same seed could give other colours.
    const int red = channel(), green = channel(), blue = channel();
    t.colour = rt::rgb(red, green, blue);
    // The ranges are twice the picture's 360 by 176, so only about a quarter of the texts have
    // their centre on it; the others reach in from the edge or stay out of sight.
    t.x = rnd.random(720);
    t.y = rnd.random(352);
    t.xscale = 1 + rnd.random(0.5);
    t.yscale = 1 + rnd.random(0.5);
    t.angle = rnd.random(360);
    return t;
}

}  // namespace

const std::array<std::string_view, 8> kEerieLines = {
    "VOLTPUG WILL NEVER LEAVE YOU.",
    "ONLY VOLTPUG CAN SAVE YOU.",
    "VOLTPUG HAS ALWAYS BEEN THERE FOR YOU. YOU JUST HAVEN'T NOTICED UNTIL NOW.",
    "VOLTPUG LOVES YOU. VOLTPUG IS THE ONLY ONE THAT HAS EVER LOVED YOU.",
    "YOU DIDN'T KNOW.",
    "VOLTPUG WILL EMANCIPATE YOU.",
    "VOLTPUG WILL MAKE YOUR PAIN DISAPPEAR.",
    "TRUST VOLTPUG.",
};

std::string_view pause_title(std::string_view tag) { return tag == "rk" ? "PLAEHYER 2 PAEHWSED" : "PAEHWSED"; }

PausePicture roll_pause_picture(rt::Random& rnd, std::string_view tag) {
    PausePicture p;
    for (rt::Colour& c : p.corners) {
        const int k = static_cast<int>(rnd.irandom(255));
        // The coin is tossed only under "both", because the tests short-circuit. That tag
        // therefore takes eight random numbers for the corners and the others four, so reordering
        // the tests would shift every later roll.
        const bool red = tag == "rk" || (tag == "both" && rnd.irandom(1) == 1);
        c = red ? rt::rgb(k, 0, 0) : rt::rgb(0, k, 0);
    }
    p.font = static_cast<int>(rnd.irandom(2));
    const int copies = 10 + whole_count(rnd.random(5));
    const long list = rnd.irandom(1);
    // The line is chosen even in frames that end up not showing it, which keeps the rolls before
    // the loop the same in number. List 1 with a roll of 2 gives index 1 * 4 + 2 = 6.
    const std::string_view line = kEerieLines[static_cast<std::size_t>(list * 4 + rnd.irandom(3))];
    const std::string_view title = pause_title(tag);
    for (int i = 0; i < copies; ++i) {
        // Testing `eerie` first allows one line per picture and stops the odds from being rolled
        // again once it is in. The line goes in ahead of a title copy, so at least one copy is
        // drawn after it.
        if (p.eerie < 0 && one_in(rnd, 32)) {
            p.eerie = static_cast<int>(p.texts.size());
            p.texts.push_back(roll_text(rnd, line));
        }
        p.texts.push_back(roll_text(rnd, title));
    }
    return p;
}

std::vector<PaperSheet> pause_paper(const GameGlobals& g, std::string_view room, const MindReading& mind) {
    std::vector<PaperSheet> out;
    const bool final_room = room == "finalboss";
    // In the final boss room, a paper frame other than 1 adds nothing here, so without a mind the
    // list stays empty and no paper is drawn.
    if (paper_frame(g) == 1) out.push_back({1, 0.25});
    else if (!final_room) out.push_back({0, 0.25});
    // The pair's opacities sum to 0.125 whatever the ratio: at 0.75 the plain sheet gets 0.09375
    // and the second 0.03125. They go on top of the sheet chosen above, if there is one.
    if (final_room && mind.present) {
        out.push_back({0, 0.125 * mind.ratio});
        out.push_back({1, 0.125 * (1 - mind.ratio)});
    }
    return out;
}

// `player` indexes the globals and the position table unchecked, so it must be 0 or 1.
void draw_pause_overlay(const rt::Engine& e, rt::Renderer& r, int player) {
    const GameGlobals& g = glob();
    const PlayerGlobals& p = g.p[static_cast<std::size_t>(player)];
    const double x = kOverlayX[player], y = kOverlayY;
    const bool connected = pad_connected(e.input, pad_slot(p.cont));
    if (!connected) r.set_flash(rt::kBlack);
    draw_controls_overlay(e, r, x, y, scheme_layout(g, p.cs), kOverlayBacking, kOverlayPicture);
    if (connected) return;
    // Cleared before the font test, so the early return below cannot leave the black flash on for
    // whatever is drawn next.
    r.clear_flash();
    const rt::Font* f = font(g.shopfont);
    if (!f) return;
    DrawStateKeeper keep(r);
    TextStateKeeper keep_text(r);
    r.set_font(f);
    r.set_halign(rt::HAlign::center);
    r.set_valign(rt::VAlign::middle);
    r.set_colour(rt::kWhite);
    r.set_alpha(1);
    r.draw_text(x + kReconnectX, y + kReconnectY, player == 0 ? "PLAYER 1 RECONNECT GAMEPAD" : "PLAYER 2 RECONNECT GAMEPAD");
}

void pause::on_draw_gui() {
    rt::Engine& e = eng();
    const GameGlobals& g = glob();
    // Every random number of the frame is drawn whether or not there is a screen to show it on.
    picture_ = roll_pause_picture(e.random, pl);
    const bool open_mind = e.room_name() == "finalboss" && mind.present;
    // Rolled only while the mind is present but not exposed, giving an opacity between 0.45 and
    // 0.6. It sits above the renderer test so that a run without a screen takes the same roll.
    const double vignette_alpha = open_mind && !mind.exposed ? 0.6 - e.random.random(0.15) : 0;
    // The notice counts down in the drawing, so it fades with what is shown; it rests at 0.
    saved = std::max(0.0, saved - kSavedFade);

    rt::Renderer* r = renderer(e);
    if (!r) return;
    const rt::SpriteBank* bank = sprite_bank(e);
    DrawStateKeeper keep(*r);
    TextStateKeeper keep_text(*r);
    // Put back at the very end; a return added in between would leave the caller drawing in the
    // pause's layer.
    const rt::GuiLayer caller = r->gui_layer();
    const rt::Image& screen = r->screen();
    const rt::View& v = e.view;

    // The clear comes before the calibrated layer is set, since calibration can shift or shrink
    // that layer and leave parts of the screen it does not cover.
    r->end_gui();
    r->clear(rt::kBlack);
    r->set_gui_layer(calibrated_layout(screen.width, screen.height, v.port_w, v.port_h, g));
    r->begin_gui();
    r->transform_identity();
    r->set_alpha(1);
    r->set_blend(rt::BlendMode::normal);
    // Checked each frame because the surface can be lost while the pause is up; draw_picture needs
    // a live one to draw into.
    if (!r->surface_exists(vsurf)) vsurf = make_view_surface(e);
    draw_picture();

    // The picture is opaque: the band of the layer it covers shows nothing from before.
    r->set_blend(rt::BlendMode::opaque);
    // Leaves 32 layer units free above and below the picture, hence the 64 taken off the height.
    r->draw_surface_stretched_ext(vsurf, 0, 32, v.port_w, v.port_h - 64, rt::kWhite, 1);
    r->set_blend(rt::BlendMode::normal);

    // Twice the units over the same calibrated area makes each unit half as large, which is why
    // the paper and the vignette are drawn at scale 2. The overlay positions are in these units
    // too.
    switch_gui_layer(*r, calibrated_layout(screen.width, screen.height, 2 * v.port_w, 2 * v.port_h, g));
    for (const PaperSheet& sheet : pause_paper(g, e.room_name(), mind)) draw_paper(*r, bank, sheet.frame, 2, sheet.alpha);
    if (open_mind) {
        if (mind.exposed) {
            if (const int s = bank ? bank->find(kFinalPattern) : -1; s >= 0)
                r->draw_sprite_tiled_ext(s, game_clock(e), 0, 0, 1, 1, rt::kWhite, 0.1);
        } else {
            if (const int s = bank ? bank->find("vignette") : -1; s >= 0)
                r->draw_sprite_ext(s, 0, 0, 0, 2, 2, 0, rt::kWhite, vignette_alpha);
        }
    }

    // Goes by the game's player count, not by `pl`: a two-player game shows both overlays even
    // when only one cat is left and owns the pause.
    for (int player = 0; player < (g.players == 2 ? 2 : 1); ++player) draw_pause_overlay(e, *r, player);
    switch_gui_layer(*r, caller);
}

void pause::draw_picture() {
    rt::Engine& e = eng();
    // Dereferenced unchecked: on_draw_gui calls this only after its own renderer test.
    rt::Renderer& r = *renderer(e);
    if (!r.surface_set_target(vsurf)) return;
    const rt::SpriteBank* bank = sprite_bank(e);
    const GameGlobals& g = glob();
    const auto& c = picture_.corners;
    r.draw_rectangle_colour(0, 0, kPictureW, kPictureH, c[0], c[1], c[2], c[3], false);

    // The order must match the values of PausePicture::font, 0 to 2. If the chosen font is not
    // there, the scattered texts are skipped and the menu is still drawn.
    static constexpr const double GameGlobals::*kFonts[] = {&GameGlobals::font1, &GameGlobals::font2,
                                                            &GameGlobals::shopfont};
    if (const rt::Font* f = font(g.*kFonts[picture_.font])) {
        r.set_font(f);
        r.set_halign(rt::HAlign::center);
        r.set_valign(rt::VAlign::middle);
        for (const PauseText& t : picture_.texts) {
            r.set_colour(t.colour);
            r.draw_text_transformed(t.x, t.y, t.text, t.xscale, t.yscale, t.angle);
        }
        r.set_colour(rt::kWhite);
    }

    const rt::Font* shop = font(g.shopfont);
    if (menu == "main") {
        draw_sprite_named(r, bank, "pausemenu", 0, 0, 0);
        draw_rows(r, bank, kMainRows, 4, option);
    } else if (menu == "audio") {
        draw_sprite_named(r, bank, "audiomenu", 0, 0, 0);
        // Same order as kSliderY and as options 1 and 2 of audio_screen; the back row is option 3.
        const double volumes[2] = {g.musicvol, g.mastervol};
        const int audioops = bank ? bank->find("audioops") : -1;
        for (int i = 0; i < 2; ++i) {
            const double vol = std::clamp(volumes[i], 0.0, 1.0);
            if (audioops >= 0) {
                // At half volume the bar is 39 wide and the knob sits at 142 + 38 = 180, the
                // middle of the picture; at full volume they reach 78 and 218. At zero there is no
                // bar to cut, only the knob at 142.
                if (vol > 0) r.draw_sprite_part(audioops, 2, 7, 7, 78 * vol, 4, 140, kSliderY[i]);
                r.draw_sprite(audioops, option == i + 1 ? 1 : 0, 142 + 76 * vol, kSliderY[i]);
            }
            if (shop) {
                r.set_font(shop);
                r.set_halign(rt::HAlign::center);
                r.set_valign(rt::VAlign::top);
                draw_ink_text(r, 180, kSliderY[i] + kPercentBelow, percent_text(volumes[i]));
            }
        }
        draw_sprite_named(r, bank, "settingsops", option == 3 ? 1 : 0, 180, kAudioBackY);
    } else if (menu == "picture") {
        draw_calibration_screen(r, bank, g);
    } else if (menu == "quit") {
        draw_sprite_named(r, bank, "pausemenu", 0, 0, 0);
        if (shop) {
            r.set_font(shop);
            r.set_halign(rt::HAlign::center);
            r.set_valign(rt::VAlign::top);
            draw_ink_text(r, 180, 33, kQuitQuestion);
        }
        // The quit screen opens with option 2, so "no" starts highlighted with frame 19.
        draw_rows(r, bank, kQuitRows, 2, option);
    }
    // Drawn last and on whichever screen is open, so the notice lies over the menu and keeps
    // fading if the player moves on to another screen.
    draw_sprite_named(r, bank, "saved", 0, 0, 0, std::min(saved, 1.0));
    // Must come before on_draw_gui stretches the surface onto the screen; until then drawing still
    // goes into the surface itself.
    r.surface_reset_target();
}

}  // namespace zw
