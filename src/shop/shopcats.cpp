/*
 * Each step a cat with coins left in topuke spits one at the merchant, and both swap to their
 * spitting sprites.
 */
#include "shop/shopcats.hpp"

#include "game/by_name.hpp"
#include "shop/merchantcatshop.hpp"
#include "shop/shoppuke.hpp"

namespace zw {

rt::Kind* shopcat_kind(const rt::Engine& e, int player) {
    return player == 2 ? kind_for<roadkillcatshop>(e) : kind_for<voltpugshop>(e);
}

void shopcat::on_create() {
    depth = kShopSceneDepth;
    sprite_index = sprite_id(eng(), idle_sprite());
    image_xscale = image_yscale = 2;
}

void shopcat::on_step() {
    rt::Engine& e = eng();
    if (topuke > 0) {
        sprite_index = sprite_id(e, puke_sprite());
        if (rt::Instance* merchant = first_for<merchantcatshop>(e)) merchant->sprite_index = sprite_id(e, "merchantcatpuke");
        const std::size_t i = player == 2 ? 1 : 0;
        spit(e, kCatMouthX[i], kCatMouthY[i], "merchant", "coin", 0, 1, 2);
        play_sound(e, "puke", 44);
        topuke -= 1;
    }
    // The test covers flights of both players, so one buyer's coins or item also hold the other
    // player's cat in the sprite it has.
    if (!puke_in_flight(e)) sprite_index = sprite_id(e, idle_sprite());
}

RT_KIND(voltpugshop, rt::Instance);
RT_KIND(roadkillcatshop, rt::Instance);

}  // namespace zw
