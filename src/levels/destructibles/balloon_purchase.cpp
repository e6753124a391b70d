/*
 * Settles a balloon's sale to one player. It tests the money, then takes the weapon, refill or
 * ammo path by the kind of stock, and charges only when that path reports success. The paths write
 * the player's slots and ammo counts directly, while the balloon itself is only read. The cat's
 * body may be absent: the texts at the cat are then skipped, but the sale still stands.
 */
#include <cctype>
#include <string>

#include "game/by_name.hpp"
#include "game/globals.hpp"
#include "levels/destructibles/balloon.hpp"
#include "levels/pickups/stringpart.hpp"
#include "players/cats.hpp"
#include "run/money.hpp"
#include "runtime/core/text.hpp"
#include "shop/items.hpp"
#include "shop/purchases.hpp"
#include "shop/stock.hpp"

namespace zw {

namespace {

constexpr int kWeaponSlots = 6;
constexpr double kNoticeOffset = 10;  // the "YOU GOT" line, right of and below the cat
constexpr rt::Colour kRed = rt::rgb(255, 0, 0);
constexpr char kRefusal[] = "nope";

std::string capitals(std::string_view s) {
    std::string out(s);
    // toupper is undefined for negative values other than EOF, so each byte passes through
    // unsigned char first.
    for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

bool holds_weapon(const PlayerGlobals& p, std::string_view weapon) {
    // Slot 1 counts as held here, although place_weapon starts at 2 and so never overwrites it.
    for (int s = 1; s <= kWeaponSlots; ++s)
        if (p.wpn.get(s).text() == weapon) return true;
    return false;
}

// Into the first empty slot of 2 to 6; false when there is none.
bool place_weapon(PlayerGlobals& p, std::string_view weapon) {
    for (int s = 2; s <= kWeaponSlots; ++s)
        if (p.wpn.get(s).text() == kNothing) {
            p.wpn[s] = rt::Value(std::string(weapon));
            return true;
        }
    return false;
}

// Whether the kind is held in slots 1 to 8 or found a free one of 2 to 8. Its count rises either
// way: a kind with no free slot is counted without being paid for.
bool carry_ammo(PlayerGlobals& p, std::string_view ammo) {
    bool carried = false;
    // Looking for the kind before looking for room keeps it from taking a second slot: ammo
    // already in slot 3 sets carried there, and the second loop is skipped.
    for (int s = 1; s <= kLastAmmoSlot && !carried; ++s) carried = p.amo.get(s).text() == ammo;
    if (!carried)
        for (int s = kFirstBoughtAmmoSlot; s <= kLastAmmoSlot && !carried; ++s)
            if (p.amo.get(s).text() == kNothing) {
                p.amo[s] = rt::Value(std::string(ammo));
                carried = true;
            }
    if (double* count = ammo_count(p, ammo)) *count += balloon::rounds(ammo);
    return carried;
}

void refuse(rt::Engine& e, rt::Instance* cat, const char* text) {
    if (cat) show_string(e, cat->x, cat->y, text, &kRed, kRefusal);
}

}  // namespace

void balloon_purchase(balloon& b, int player) {
    rt::Engine& e = b.eng();
    PlayerGlobals& p = glob().p[static_cast<std::size_t>(player)];
    rt::Instance* cat = cat_body(e, player);
    // Tested before any slot or count changes, so a player who cannot pay keeps everything as it
    // was.
    if (!can_afford(p, b.price)) {
        create_for<notenoughpart>(e, b.x, b.y);
        return;
    }
    bool got = false;
    std::string notice;
    if (item_class(b.stock) == ItemClass::weapon) {
        if (holds_weapon(p, b.stock)) {
            refuse(e, cat, "YOU ALREADY HAVE THIS WEAPON");
            return;
        }
        // With slots 2 to 6 full this is false, and the sale ends below with no charge and no
        // notice.
        got = place_weapon(p, b.stock);
        notice = "YOU GOT " + capitals(b.stock);
    } else if (b.stock == balloon::kRefill) {
        // A refill goes to the kind in slot 1. Loaded "implosion" gains 3 rounds, any other kind
        // except "default" gains 50.
        const std::string loaded = p.amo.get(1).text();
        if (loaded == "default") {
            refuse(e, cat, "NO AMMO TO REFILL");
            return;
        }
        const double rounds = balloon::rounds(loaded);
        if (double* count = ammo_count(p, loaded)) *count += rounds;
        got = true;
        notice = "YOU GOT " + rt::number_text(rounds) + " MORE " + capitals(loaded);
    } else if (item_class(b.stock) == ItemClass::ammo) {
        got = carry_ammo(p, b.stock);
        notice = "YOU GOT " + rt::number_text(balloon::rounds(b.stock)) + " " + capitals(b.stock);
    }
    // Stock that matched none of the three paths also ends here, uncharged.
    if (!got) return;
    // Charged before the test for the cat, so a player without a body still pays.
    add_money(p, -b.price);
    if (!cat) return;
    // The new instance may be null or already gone, so both are tested before its amount is
    // written.
    if (auto* lost = dynamic_cast<lostmoneypart*>(create_for<lostmoneypart>(e, cat->x, cat->y)); lost && lost->alive())
        lost->amount = b.price;
    show_string(e, cat->x + kNoticeOffset, cat->y + kNoticeOffset, notice, nullptr, nullptr);
}

}  // namespace zw
