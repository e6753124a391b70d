/*
 * Runs a price balloon from creation to burst. Creation rolls the stock and price, clears the
 * terrain that the balloon and its string overlap, and may remove the balloon again. Hits lower hp
 * in the draw event; the step event notes whose projectile is nearest and, once hp has run out,
 * sells to that player, blasts and destroys the balloon. The roll gets its random source as a
 * function, and the order of its draws decides what each number means.
 */
#include "levels/destructibles/balloon.hpp"

#include <array>
#include <cmath>

#include "game/by_name.hpp"
#include "game/chance.hpp"
#include "game/drawing.hpp"
#include "game/globals.hpp"
#include "game/glowtext.hpp"
#include "levels/cells/room_cells.hpp"
#include "levels/destructibles/destructible.hpp"
#include "levels/hazards/spiketrap.hpp"
#include "levels/terrain/block.hpp"
#include "players/parentamo.hpp"
#include "run/boxintro.hpp"
#include "run/money.hpp"
#include "runtime/collision/space.hpp"
#include "runtime/core/text.hpp"
#include "shop/items.hpp"
#include "view/guicontrol.hpp"
#include "view/hud_lookups.hpp"

namespace zw {

namespace {

constexpr double kPriceY = 8, kPictureY = 38;

struct Base {
    std::string_view stock;
    double dollars;
};
constexpr std::array<Base, 19> kBasePrices = {{
    {"shotgun", 25}, {"subm", 17},      {"gatling", 30},  {"flak", 30},       {"tyriant", 65},
    {"wasp", 2.5},   {"grenade", 3},    {"molotov", 4},   {"lazer", 5},       {"refill", 4},
    {"eyeball", 3.25}, {"chainsaw", 8}, {"baby", 4.5},    {"flame", 2},       {"implosion", 1.5},
    {"snowball", 3.75}, {"boomerang", 2.25}, {"gun", 5.25}, {"javelin", 3.25},
}};

// One of two with equal chance, and a 1-in-n chance, on the given draw.
std::string_view pick(const balloon::Draw& random, std::string_view a, std::string_view b) {
    return random(2) < 1 ? a : b;
}
// With n = 6, a draw above 0 and up to 1 rounds up to 1 and passes; a draw of exactly 0 stays 0
// and fails.
bool chance_in(const balloon::Draw& random, double n) { return std::ceil(random(n)) == 1; }

std::string_view roll_weapon(const balloon::Draw& random, double luck) {
    // The limits are strict and tested from the top, so a luck of exactly 15 still picks between
    // gatling and flak.
    if (luck > 15) return pick(random, "tyriant", "flak");
    if (luck > 8) return pick(random, "gatling", "flak");
    return pick(random, "shotgun", "subm");
}

std::string_view roll_ammo(const balloon::Draw& random, double luck) {
    struct Tier {
        double above;
        std::string_view a, b;
    };
    // Sorted from the highest limit down, because the first one exceeded wins: luck 11 passes over
    // 18, 15 and 12 and stops at 10, for lazer or molotov. In rising order, any luck above 4 would
    // stop at the first row.
    static constexpr Tier kTiers[] = {
        {18, "chainsaw", "implosion"}, {15, "gun", "baby"},     {12, "snowball", "javelin"},
        {10, "lazer", "molotov"},      {8, "eyeball", "grenade"}, {4, "flame", "boomerang"},
    };
    for (const Tier& t : kTiers)
        if (luck > t.above) return pick(random, t.a, t.b);
    return pick(random, "wasp", balloon::kRefill);
}

bool bio_open(std::string_view item) {
    // item_bio yields a pointer to a member of the globals, tested before it is followed; an item
    // without one counts as closed.
    const auto bio = item_bio(item);
    return bio && glob().*bio != 0;
}

}  // namespace

double balloon::base_price(std::string_view stock) {
    for (const Base& b : kBasePrices)
        if (b.stock == stock) return b.dollars;
    return 0;
}

balloon::Roll balloon::roll(const Draw& random, double levelsurvd) {
    // With levelsurvd 10, a draw of 6.2 gives tier 7, and a second draw of 1.5 gives luck 10.5.
    // That means gatling or flak as the weapon and lazer or molotov as the ammo.
    const double tier = std::ceil(random(levelsurvd));
    const double luck = tier * random(2);
    // Weapon, ammo and refill chance are all drawn whichever is sold in the end, so the draws that
    // follow keep their place in the sequence.
    const std::string_view weapon = roll_weapon(random, luck);
    std::string_view ammo = roll_ammo(random, luck);
    if (chance_in(random, 6)) ammo = kRefill;
    Roll out;
    const bool sells_ammo = random(2) < 1;
    out.stock = std::string(sells_ammo ? ammo : weapon);
    // A weapon whose bio is closed removes the balloon, while closed ammo only falls back to a
    // refill.
    if (!sells_ammo && !bio_open(out.stock)) {
        out.kept = false;
        return out;
    }
    // This comes before the removal chance, so a refill that replaced closed ammo faces the 1-in-7
    // draw as well.
    if (sells_ammo && out.stock != kRefill && !bio_open(out.stock)) out.stock = kRefill;
    if (out.stock == kRefill && chance_in(random, 7)) {
        out.kept = false;
        return out;
    }
    // The share runs from 1 up to 2. A shotgun's base of 25 becomes 15 after the 0.6, so it sells
    // for between $15 and $30.
    const double share = 1 + random(1);
    out.price = whole_cents(base_price(out.stock) * 0.6 * share);
    return out;
}

void balloon::on_create() {
    rt::Engine& e = eng();
    sprite_index = sprite_id(e, "balloon");
    // None in the cell the cats come down into.
    if (rt::Kind* cells = kind_for<boxroom>(e))
        if (rt::Instance* cell = e.space().collision_point(x, y, cells, false, this))
            if (rt::Kind* intro = kind_for<boxintro>(e); intro && e.space().place_meeting(*cell, cell->x, cell->y, intro)) {
                destroy();
                return;
            }
    contract(kHp);
    plyr.clear();
    rt::Random& rnd = e.random;
    const Roll r = roll([&rnd](double n) { return rnd.random(n); }, glob().levelsurvd);
    // The terrain goes before the bio gates and the refill's removal, so a balloon removed by them
    // leaves its spot cleared.
    clear_terrain();
    if (!r.kept) {
        destroy();
        return;
    }
    stock = r.stock;
    price = r.price;
}

// Every block and spike trap in its way goes: first those meeting the balloon, then those meeting
// its string.
void balloon::clear_terrain() {
    rt::Engine& e = eng();
    // Either entry may be null, which both searches below test for.
    const rt::Kind* kinds[] = {kind_for<block>(e), kind_for<spiketrap>(e)};
    bool removed = false;
    for (const rt::Kind* k : kinds)
        if (k)
            for (rt::Instance* i : e.space().instances_place(*this, x, y, k)) {
                i->destroy();
                removed = true;
            }
    const int string = sprite_id(e, "balloonstring");
    const rt::SpriteInfo* s = e.sprites ? e.sprites->info(string) : nullptr;
    if (s) {
        // The string is not an instance, so its box is worked out from the sprite: taking off the
        // origin and adding the box edge turns sprite coordinates into room ones. With x 100,
        // xorig 8 and bbox_left 6, left is 98.
        const double left = x - s->xorig + s->bbox_left, top = y - s->yorig + s->bbox_top;
        const double right = x - s->xorig + s->bbox_right, bottom = y - s->yorig + s->bbox_bottom;
        for (const rt::Kind* k : kinds)
            while (k) {
                // Each search gives one instance, so it repeats until nothing is found. The loop
                // relies on destroy taking the instance out of the next search.
                rt::Instance* i = e.space().collision_rectangle(left, top, right, bottom, k, false, this);
                if (!i) break;
                i->destroy();
                removed = true;
            }
    }
    if (removed) request_ground_redraw(e);
}

void balloon::on_step() {
    rt::Engine& e = eng();
    // Done before the hp test, so a balloon bursting in this step sells by this step's nearest
    // projectile. With none about, plyr keeps the last owner found.
    if (rt::Kind* shots = kind_for<parentamo>(e))
        if (auto* near = dynamic_cast<parentamo*>(e.space().nearest(x, y, shots))) plyr = near->plyr;
    if (hp > 0) return;
    // A negative number means that no player is known; the balloon then bursts without a sale.
    if (const int buyer = plyr_player(plyr); buyer >= 0) balloon_purchase(*this, buyer);
    blast(e, x, y, BlastKind::grenade);
    destroy();
}

void balloon::on_draw() {
    rt::Engine& e = eng();
    rt::Random& rnd = e.random;
    // Called ahead of the renderer test because it also lowers hp, which a run without a screen
    // needs too.
    const bool flash = take_hit(*this, HurtSound::unless_playing);
    // Drawn whether or not there is a screen, so a run draws the same numbers either way.
    const rt::Colour price_colour = random_colour(rnd);
    rt::Renderer* r = renderer(e);
    if (!r) return;
    draw_flashing(*this, flash);
    if (const int string = sprite_id(e, "balloonstring"); string >= 0) {
        if (flash) r->set_flash(rt::rgb(255, 0, 0));
        r->draw_sprite_ext(string, image_index, x, y, 1, 1, 0, rt::kWhite, 1);
        r->clear_flash();
    }
    const bool refill = stock == kRefill;
    // The refill has a fixed picture and is not looked up; a negative frame from the lookup draws
    // no picture.
    const int frame = refill ? kRefillFrame : find_item_subimage(stock);
    if (const int icons = sprite_id(e, "shopitems"); icons >= 0 && frame >= 0)
        r->draw_sprite_ext(icons, frame, x, y + kPictureY, 1, 1, 0, rt::kWhite, 1);
    const rt::Font* f = font(glob().shopfont);
    if (!f) return;
    const DrawStateKeeper keep(*r);
    const TextStateKeeper keep_text(*r);
    r->set_font(f);
    r->set_halign(rt::HAlign::center);
    r->set_valign(rt::VAlign::middle);
    r->set_alpha(1);
    const std::string shown = "$" + rt::number_text_fixed(price, 2);
    // The glow is drawn first so that the coloured price lies on top of it.
    draw_string_glow(*r, x, y + kPriceY, shown, rt::kWhite);
    r->set_colour(price_colour);
    r->draw_text(x, y + kPriceY, shown);
    if (refill) {
        static constexpr char kCurrent[] = "CURRENT AMMO#X50";
        draw_string_glow(*r, x, y + kPictureY, kCurrent, rt::kWhite);
        r->set_colour(rt::kWhite);
        r->draw_text(x, y + kPictureY, kCurrent);
    }
}

void balloon::fields(rt::FieldSink& f) const {
    enemyparent::fields(f);
    f.add("stock", stock);
    f.add("price", price);
    f.add("plyr", plyr);
}

RT_KIND(balloon, enemyparent);

}  // namespace zw
