/*
 * Acts out the merchant's half of a purchase: each step spits out a waiting item, then returns to
 * the idle sprite if nothing is in flight.
 */
#include "shop/merchantcatshop.hpp"

#include "game/by_name.hpp"
#include "shop/shoppuke.hpp"
#include "view/hud_lookups.hpp"

namespace zw {

void merchantcatshop::on_create() {
    depth = kShopSceneDepth;
    sprite_index = sprite_id(eng(), "merchantcatidle");
    image_xscale = image_yscale = 2;
    image_speed = 2;
}

void merchantcatshop::on_step() {
    rt::Engine& e = eng();
    if (topuke != "nothing") {
        spit(e, kMerchantMouthX, kMerchantMouthY, puketo == 1 ? "zap" : "roadkill", "shopitems",
             find_item_subimage(topuke), 0, 0.75);
        // Cleared after the spit has read both fields, so one purchase sends one item.
        topuke = "nothing";
        puketo = 0;
    }
    if (!puke_in_flight(e)) sprite_index = sprite_id(e, "merchantcatidle");
}

RT_KIND(merchantcatshop, rt::Instance);

}  // namespace zw
