#include "shop/purchases.hpp"

#include <string>

#include "game/by_name.hpp"
#include "game/drawing.hpp"
#include "game/globals.hpp"
#include "run/money.hpp"
#include "shop/ibioparticle.hpp"
#include "shop/items.hpp"
#include "shop/merchantcatshop.hpp"
#include "shop/shopcats.hpp"
#include "shop/shopcontrol.hpp"
#include "startup/savecontroller.hpp"
#include "view/guicontrol.hpp"
#include "view/hud_lookups.hpp"

namespace zw {

namespace {

constexpr double kNoticeX = 180, kNoticeY = -32;
constexpr int kWeaponSlots = 6;

int free_weapon_slot(const PlayerGlobals& p) {
    for (int s = 2; s <= kWeaponSlots; ++s)
        if (p.wpn.get(s).text() == kNothing) return s;
    return 0;
}

void give_ammo(PlayerGlobals& p, std::string_view ammo) {
    bool carried = false;
    for (int s = 1; s <= kLastAmmoSlot; ++s) carried = carried || p.amo.get(s).text() == ammo;
    if (!carried) {
        // With slots 2 to 8 all taken the kind is paid for and counted, and waits outside the wheel.
        for (int s = kFirstBoughtAmmoSlot; s <= kLastAmmoSlot; ++s)
            if (p.amo.get(s).text() == kNothing) {
                p.amo[s] = rt::Value(std::string(ammo));
                break;
            }
    }
    if (double* count = ammo_count(p, ammo)) *count += ammo == "implosion" ? 1 : 50;
}

// The first purchase ever of an item, by either player in either mode, unlocks its bio.
void unlock_bio(rt::Engine& e, std::string_view item) {
    const auto bio = item_bio(item);
    if (!bio) return;
    GameGlobals& g = glob();
    if (g.*bio != 0) return;
    g.*bio = 1;
    queue_item_bio(e, find_item_subimage(item));
    play_sound(e, "ibiounlocked", 99);
    if (const char* mode = unlock_notice_mode(item))
        if (auto* notice = dynamic_cast<ibioparticle*>(create_for<ibioparticle>(e, kNoticeX, kNoticeY)))
            notice->in = mode;
}

// Set, not added to: a purchase still being acted out gives way to the newer one.
void hand_to_actors(rt::Engine& e, std::string_view item, double price, int player) {
    if (rt::Kind* k = shopcat_kind(e, player))
        if (auto* cat = dynamic_cast<shopcat*>(e.first(k))) cat->topuke = price * 10;
    if (auto* merchant = dynamic_cast<merchantcatshop*>(first_for<merchantcatshop>(e))) {
        merchant->topuke = std::string(item);
        merchant->puketo = player;
    }
}

// The zones whose no-purchase achievements a purchase here rules out; the box shop counts for none.
void record_purchase(const std::string& room) {
    GameGlobals& g = glob();
    if (room == "forest1shop" || room == "forest2shop") g.boughtforest = 1;
    else if (room == "sewers1shop" || room == "sewers2shop") g.boughtsewers = 1;
    else if (room == "hell1shop" || room == "hell2shop") g.boughthell = 1;
}

void purchase(shopcontrol& shop, std::string_view item, double price, int player, ItemClass what) {
    // A call for another class of item would put, say, a power-up into the weapon slots.
    if ((player != 1 && player != 2) || item_class(item) != what) return;
    rt::Engine& e = shop.eng();
    PlayerGlobals& pg = glob().p[static_cast<std::size_t>(player - 1)];
    // A weapon needs a free slot; the shop only offers weapons the player does not carry, so one
    // is always there, but a full set is refused rather than charged for nothing.
    const int weapon_slot = what == ItemClass::weapon ? free_weapon_slot(pg) : 0;
    if (!can_afford(pg, price) || (what == ItemClass::weapon && weapon_slot == 0)) {
        play_sound(e, "notenoughcash", 97);
        return;
    }
    switch (what) {
    case ItemClass::weapon: pg.wpn[weapon_slot] = rt::Value(std::string(item)); break;
    case ItemClass::ammo: give_ammo(pg, item); break;
    case ItemClass::powerup:
        if (const auto flag = item_flag(item)) pg.*flag = 1;
        break;
    case ItemClass::none: break;
    }
    unlock_bio(e, item);
    hand_to_actors(e, item, price, player);
    add_money(pg, -price);
    ShopPlayer& sp = shop.player(player);
    if (what != ItemClass::ammo) {
        const int under = static_cast<int>(sp.cursor);
        if (under >= 1 && under <= 9) sp.stock[under] = rt::Value(kNothing);
        for (int s = 1; s <= 9; ++s)
            if (sp.slot(s) == item) sp.stock[s] = rt::Value(kNothing);
    }
    play_sound(e, "purchase", 97);
    record_purchase(e.room_name());
    sp.offer = kThanks;
}

}  // namespace

void buywpn(shopcontrol& shop, std::string_view weapon, double price, int player) {
    purchase(shop, weapon, price, player, ItemClass::weapon);
}

void buyamo(shopcontrol& shop, std::string_view ammo, double price, int player) {
    purchase(shop, ammo, price, player, ItemClass::ammo);
}

void buypwr(shopcontrol& shop, std::string_view powerup, double price, int player) {
    purchase(shop, powerup, price, player, ItemClass::powerup);
    rt::Engine& e = shop.eng();
    if (auto* gui = dynamic_cast<guicontrol*>(first_for<guicontrol>(e))) {
        free_surface(e, gui->vpusurf);
        free_surface(e, gui->rkusurf);
    }
}

}  // namespace zw
