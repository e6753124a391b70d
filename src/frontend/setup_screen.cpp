// The run set-up screen: player 1's column on the left, player 2's mirrored on the right, back at
// the top left, the players choice at the top centre and start at the bottom centre; the two cats'
// previews in their hats, five times their size; each player's controls overlay, which shows for
// a while after a change of that player's scheme; the veil over player 2's column in a one-player
// game; and the endless mode's explanation page.
#include <algorithm>
#include <string>

#include "frontend/fxcontrol.hpp"
#include "frontend/mmcontrol.hpp"
#include "game/by_name.hpp"
#include "game/controls_overlay.hpp"
#include "game/drawing.hpp"
#include "game/globals.hpp"
#include "game/glowtext.hpp"
#include "game/menu_input.hpp"
#include "players/cat_layers.hpp"

namespace zw {

namespace {

constexpr rt::Colour kLetterInk = rt::rgb(35, 35, 35);
constexpr rt::Colour kHatNameInk = rt::rgb(156, 199, 213);
constexpr double kPreviewScale = 5;
constexpr double kPreviewSize = 32;
constexpr double kOverlayMost = 0.85;
constexpr double kVeil = 0.6;
constexpr double kScreenW = 360;
constexpr double kPlayer2Overlay = 187;  // player 2's overlay stands this far right of player 1's

// `zwompops` frames.
namespace ops_frames {
constexpr double kBack = 0, kPlayers = 2, kOne = 4, kTwo = 5, kNeedsPads = 6, kP1Name = 7, kPlayersNow = 9,
                 kCursor = 10, kStart = 11, kP1Scheme = 13, kPadsNote = 15, kP2Name = 20, kP2Scheme = 21,
                 kSchemeLit = 23, kP1Aim = 26, kAimLit = 28, kSchemePlain = 30, kP2Aim = 33, kAimPlain = 35,
                 kHat = 37;
}  // namespace ops_frames
using namespace ops_frames;

// Where player 1's elements stand; player 2's are their mirror about the screen's middle. Labels
// are centred on their place.
struct Column {
    double label_x = 42;
    double name_y = 44, letters_x = 96, letter_step = 12, cursor_dy = 9;
    double scheme_y = 64, aim_y = 77, value_x = 126;
    double hat_y = 90, icon_x = 124, icon_y = 80, hat_name_x = 176, hat_name_y = 118;
    double preview_x = 50, preview_y = 146;
};
constexpr Column kColumn;
constexpr double kTopY = 8, kBackX = 42, kDigitsY = 21, kMarkerDy = 11, kDigitsDx = 40, kPadsNoteX = 264, kStartY = 164;
constexpr double kVeilTop = 30, kVeilBottom = 156;

// x of a place of player 1's column for `player` (0 or 1): player 2's is its mirror.
double mirrored(int player, double x) { return player == 0 ? x : kScreenW - x; }

}  // namespace

OverlayOpacity setup_overlay_opacity(double driver) {
    const double d = std::max(0.0, driver);
    return {std::min(d, kOverlayMost), std::min(2 * d, kOverlayMost)};
}

void mmcontrol::draw_previews() {
    rt::Engine& e = eng();
    rt::Renderer* r = renderer(e);
    if (!r) return;
    const GameGlobals& g = glob();
    int* surfaces[2] = {&vpzwomp, &rkzwomp};
    static constexpr const char* kBodies[2] = {"voltpugidle", "roadkillcatidle"};
    for (int player = 0; player < 2; ++player) {
        int& s = *surfaces[player];
        if (!r->surface_exists(s)) s = r->surface_create(static_cast<int>(kPreviewSize), static_cast<int>(kPreviewSize));
        if (!r->surface_set_target(s)) continue;
        r->clear(rt::kBlack, 0);
        CatPicture pic;
        pic.player = player;
        pic.hat = static_cast<int>(g.p[static_cast<std::size_t>(player)].hat);
        pic.body = cat_body_for_hat(e, player, pic.hat, sprite_id(e, kBodies[player]));
        pic.body_frame = image_index;
        pic.tail = cat_tail(player, pic.hat);
        pic.clock = image_index;
        // The equine hat stands still on the menu; every other extra sprite plays.
        pic.overlay_frame = pic.hat == 5 ? 0 : image_index;
        pic.hp = 2;  // the cigar as a cat at full health wears it
        draw_cat_layers(e, *r, pic, kPreviewSize / 2, kPreviewSize / 2);
        r->surface_reset_target();
    }
}

void mmcontrol::draw_setup() {
    rt::Engine& e = eng();
    rt::Renderer& r = *renderer(e);
    const GameGlobals& g = glob();
    const fxcontrol* fx = e.first<fxcontrol>();
    const double ox = fx ? fx->x : 0, oy = fx ? fx->y : 0;
    DrawStateKeeper keep(r);
    TextStateKeeper text(r);

    if (menu == "eternawhat") {
        if (const int page = sprite_id(e, "eternawhatmenu"); page >= 0) r.draw_sprite(page, 0, ox, oy);
        return;
    }
    const int ops = sprite_id(e, "zwompops");
    auto op = [&](double frame, double x, double y) {
        if (ops >= 0) r.draw_sprite(ops, frame, ox + x, oy + y);
    };
    auto lit = [](double frame, bool selected) { return frame + (selected ? 1 : 0); };

    int pads = 0;
    for (int slot = 2; slot >= 0; --slot) pads += pad_connected(e.input, slot) ? 1 : 0;
    if (const int bg = sprite_id(e, "zwompmenu"); bg >= 0) {
        r.draw_sprite(bg, 0, ox, oy);
        if (menu == "eternazwomp") r.draw_sprite(bg, 1, ox, oy);
    }

    op(lit(kBack, option == 1), kBackX, kTopY);
    op(lit(kPlayers, option == 2), kScreenW / 2, kTopY);
    op(kPlayersNow, kScreenW / 2 + (g.players == 2 ? kDigitsDx : -kDigitsDx), kDigitsY + kMarkerDy);
    op(kOne, kScreenW / 2 - kDigitsDx, kDigitsY);
    op(kTwo, kScreenW / 2 + kDigitsDx, kDigitsY);
    if (pads < 2) {
        op(kNeedsPads, kScreenW / 2 + kDigitsDx, kDigitsY);
        op(kPadsNote, kPadsNoteX, kTopY);
    }

    // One player's rows: `rows` are the player's scheme, aim and hat rows and the first letter's.
    struct Rows {
        double row, scheme, aim, hat, first_letter;
        double scheme_label, aim_label;
    };
    const Rows rows[2] = {{option, 6, 7, 8, 3, kP1Scheme, kP1Aim}, {p2option, 4, 5, 6, 1, kP2Scheme, kP2Aim}};
    const Column& c = kColumn;
    auto scheme_and_aim = [&](int player) {
        const Rows& w = rows[player];
        const PlayerGlobals& p = g.p[static_cast<std::size_t>(player)];
        const bool on_scheme = w.row == w.scheme, on_aim = w.row == w.aim;
        op(lit(w.scheme_label, on_scheme), mirrored(player, c.label_x), c.scheme_y);
        if (p.cs >= 0 && p.cs <= 2)
            op((on_scheme ? kSchemeLit : kSchemePlain) + p.cs, mirrored(player, c.value_x), c.scheme_y);
        op(lit(w.aim_label, on_aim), mirrored(player, c.label_x), c.aim_y);
        op((on_aim ? kAimLit : kAimPlain) + (p.aimassist == 1 ? 0 : 1), mirrored(player, c.value_x), c.aim_y);
    };
    auto hat = [&](int player) {
        const Rows& w = rows[player];
        const PlayerGlobals& p = g.p[static_cast<std::size_t>(player)];
        if (const rt::Font* shop = font(g.shopfont)) {
            r.set_font(shop);
            r.set_colour(kHatNameInk);
            r.set_halign(player == 0 ? rt::HAlign::right : rt::HAlign::left);
            r.set_valign(rt::VAlign::middle);
            r.draw_text(ox + mirrored(player, c.hat_name_x), oy + c.hat_name_y, setup_hat_name(p.hat));
            r.set_colour(rt::kWhite);
        }
        op(lit(kHat, w.row == w.hat), mirrored(player, c.label_x), c.hat_y);
        if (const int icons = sprite_id(e, "achievementops"); icons >= 0 && setup_hat_name(p.hat)[0] != '\0') {
            const double x = player == 0 ? c.icon_x : kScreenW - c.icon_x - kPreviewSize;
            r.draw_sprite(icons, 2 + p.hat, ox + x, oy + c.icon_y);
        }
    };
    auto name = [&](int player, double label) {
        const Rows& w = rows[player];
        op(label, mirrored(player, c.label_x), c.name_y);
        const std::string letters[3] = {player == 0 ? p1nami : p2nami, player == 0 ? p1namii : p2namii,
                                        player == 0 ? p1namiii : p2namiii};
        // Player 2's letters read left to right like player 1's: the mirror of the last is the first.
        auto letter_x = [&](int i) {
            return player == 0 ? c.letters_x + i * c.letter_step
                               : kScreenW - c.letters_x - (2 - i) * c.letter_step;
        };
        const int at = static_cast<int>(w.row - w.first_letter);
        if (at >= 0 && at < 3 && w.row == w.first_letter + at) op(kCursor, letter_x(at), c.name_y + c.cursor_dy);
        const rt::Font* f2 = font(g.font2);
        if (!f2) return;
        r.set_font(f2);
        r.set_halign(rt::HAlign::center);
        r.set_valign(rt::VAlign::middle);
        for (int i = 0; i < 3; ++i) {
            const double x = ox + letter_x(i), y = oy + c.name_y;
            draw_string_glow(r, x, y, letters[i], rt::kWhite);
            r.set_colour(kLetterInk);
            r.draw_text(x, y, letters[i]);
            r.set_colour(rt::kWhite);
        }
    };

    scheme_and_aim(0);
    if (r.surface_exists(vpzwomp))
        draw_surface_center_ext(r, vpzwomp, ox + c.preview_x, oy + c.preview_y, kPreviewScale, kPreviewScale, 0,
                                rt::kWhite, 1);
    if (g.players == 2 && r.surface_exists(rkzwomp))
        draw_surface_center_ext(r, rkzwomp, ox + mirrored(1, c.preview_x), oy + c.preview_y, -kPreviewScale,
                                kPreviewScale, 0, rt::kWhite, 1);
    hat(0);
    op(lit(kStart, option == 9), kScreenW / 2, kStartY);
    // Player 1's label lights up while one of the letters is selected; player 2's has one look.
    name(0, lit(kP1Name, option >= 3 && option <= 5));
    scheme_and_aim(1);
    hat(1);
    name(1, kP2Name);

    // The overlays come up at full strength with a change of scheme and fade out: the backing
    // first, the pad and its labels later.
    const double drivers[2] = {ovoi, ovoii};
    for (int player = 0; player < 2; ++player) {
        const double d = drivers[player];
        if (d <= 0) continue;
        const OverlayOpacity o = setup_overlay_opacity(d);
        draw_controls_overlay(e, r, ox + player * kPlayer2Overlay, oy,
                              scheme_layout(g, g.p[static_cast<std::size_t>(player)].cs), o.backing, o.picture);
    }
    if (g.players != 2) {
        r.set_colour(rt::kWhite);
        r.set_alpha(kVeil);
        r.draw_rectangle(ox + kScreenW / 2, oy + kVeilTop, ox + kScreenW, oy + kVeilBottom, false);
        r.set_alpha(1);
    }
}

}  // namespace zw
