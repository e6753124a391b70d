/*
 * Builds a cat by drawing sprites on top of one another, looked up by names made from the cat's
 * own name or taken from the hat table. The callers fill a `CatPicture`, using the tail and body
 * helpers for the lion hat's replacements, and `draw_cat_layers` paints it from back to front. A
 * sprite that cannot be found is skipped, and the remaining layers still draw.
 */
#include "players/cat_layers.hpp"

#include <string>
#include <utility>

#include "game/by_name.hpp"
#include "players/cats.hpp"
#include "runtime/core/mathx.hpp"

namespace zw {

namespace {

constexpr int kLionHat = 18;

struct HatOverlay {
    int hat;
    const char* sprite[2];      // player 1's, player 2's
    // Added to the place of both cigar parts and both puffs of smoke, so they move together.
    double cigar_dx, cigar_dy;  // the equine hat's muzzle pushes the cigar forward and up
};
constexpr HatOverlay kOverlays[] = {
    {4, {"voltpugsquidhat", "roadkillcatsquidhat"}, 0, 0},
    {5, {"voltpugequinehat", "roadkillcatequinehat"}, 3, -1},
    {6, {"voltpugspookierhat", "roadkillcatspookierhat"}, 0, 0},
    {9, {"familiarhat", "familiarhat"}, 0, 0},
    {kLionHat, {"zaplionhead", "roadkillcatlionhat"}, 0, 0},
    {26, {"voltpugaerodynamichat", "roadkillcataerodynamichat"}, 0, 0},
};

const HatOverlay* overlay(int hat) {
    for (const HatOverlay& o : kOverlays)
        if (o.hat == hat) return &o;
    return nullptr;
}

void layer(rt::Renderer& r, int spr, double frame, double x, double y, double alpha = 1) {
    if (spr >= 0) r.draw_sprite_ext(spr, frame, x, y, 1, 1, 0, rt::kWhite, alpha);
}

void layer(const rt::Engine& e, rt::Renderer& r, const std::string& name, double frame, double x, double y,
           double alpha = 1) {
    layer(r, sprite_id(e, name), frame, x, y, alpha);
}

}  // namespace

const char* cat_tail(int player, int hat) {
    if (player == 0 && hat == kLionHat) return "zapliontail";
    return cat_kinds(player).tail;
}

int cat_body_for_hat(const rt::Engine& e, int player, int hat, int body) {
    // A negative body leaves early, as it could otherwise match the id of a sprite that is missing
    // too.
    if (player != 0 || hat != kLionHat || body < 0) return body;
    static constexpr std::pair<const char*, const char*> kLion[] = {
        {"voltpugidle", "zaplionidle"}, {"voltpugjumpland", "zaplionjumpland"}, {"voltpugwalk", "zaplionwalk"}};
    for (const auto& [from, to] : kLion)
        if (body == sprite_id(e, from)) {
            const int lion = sprite_id(e, to);
            // If the lion sprite is missing the cat keeps its usual body rather than vanishing.
            return lion >= 0 ? lion : body;
        }
    return body;
}

bool hat_has_overlay(int hat) { return overlay(hat) != nullptr; }

void draw_cat_layers(const rt::Engine& e, rt::Renderer& r, const CatPicture& c, double cx, double cy) {
    const std::string stem = cat_kinds(c.player).name;
    if (c.tail) layer(e, r, c.tail, c.clock, cx - 5, cy + 2);
    layer(r, c.body, c.body_frame, cx, cy);
    layer(e, r, stem + "headband", c.clock, cx, cy - 2);
    // The hat number is itself the frame in the hats sheet.
    layer(e, r, stem + "hats", c.hat, cx, cy);
    double dx = 0, dy = 0;
    if (const HatOverlay* o = overlay(c.hat)) {
        layer(e, r, o->sprite[c.player == 0 ? 0 : 1], c.overlay_frame, cx, cy);
        dx = o->cigar_dx;
        dy = o->cigar_dy;
    }
    // The cigar has two parts that share the health range. The second covers 1 to 2: health 1.5
    // gives frame 2.5 and health 1 gives 0. The first stays at frame 3 down to 0.75 and then
    // falls, with 0.5 giving frame 2.
    layer(e, r, "voltpugcigar1", rt::clamp(4 * c.hp, 0, 3), cx + 5 + dx, cy + 1 + dy);
    layer(e, r, "voltpugcigar2", rt::clamp(5 * (c.hp - 1), 0, 4), cx + 5 + dx, cy + 1 + dy);
    // Health of exactly 2 shows two puffs, from 1 up to 2 one, and below 1 none.
    if (c.hp == 2) layer(e, r, "cigarsmoke", c.clock, cx + 8 + dx, cy + 1 + dy, 0.6);
    if (c.hp >= 1) layer(e, r, "cigarsmoke", c.clock, cx + 7 + dx, cy + 3 + dy, 0.6);
}

}  // namespace zw
