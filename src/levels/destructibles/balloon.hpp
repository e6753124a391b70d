#pragma once
// The price balloon of the box levels: it floats with a weapon or an ammo kind for sale (or a
// refill of the buyer's loaded ammo), its price and the item's picture hanging under it. Shot to
// pieces, it sells to the player whose projectile was nearest to it in the latest frame in which
// any existed, which need not be the owner of the shot that burst it, and then bursts.
#include <functional>
#include <string>
#include <string_view>

#include "enemies/enemyparent.hpp"

namespace zw {

class balloon : public enemyparent {
public:
    static constexpr double kHp = 30;
    static constexpr char kRefill[] = "refill";
    static constexpr int kRefillFrame = 57;  // the refill's picture in the shop icons
    static constexpr double kRounds = 50, kImplosionRounds = 3;

    std::string stock;  // a weapon, an ammo kind or "refill"
    double price = 0;   // dollars, to the cent it shows
    std::string plyr;   // the owner's kind name of the nearest player projectile; "" for none yet

    // A real below n: the game's random source, or a script in a test.
    using Draw = std::function<double(double n)>;
    // What creation draws, in its order: the luck, the weapon, the ammo and its 1-in-6 refill, the
    // pick of one of the two, the bio gates (no draw), the 1-in-7 removal of a refill and the price.
    // `kept` false: the balloon is removed (nothing after the removal is drawn).
    struct Roll {
        std::string stock;
        bool kept = true;
        double price = 0;
    };
    static Roll roll(const Draw& random, double levelsurvd);
    // The base price of an item on sale; 0 for anything else.
    static double base_price(std::string_view stock);
    // The rounds a purchase adds of an ammo kind: 3 of "implosion", else 50.
    static double rounds(std::string_view ammo) { return ammo == "implosion" ? kImplosionRounds : kRounds; }

    void on_create() override;
    void on_step() override;
    void on_draw() override;  // takes its hits here
    void fields(rt::FieldSink& f) const override;

private:
    void clear_terrain();
};

// A purchase of the balloon's stock by player 0 or 1 at its price, with its texts and sounds. The
// balloon bursts afterwards whatever the purchase did; that is its own step's business.
void balloon_purchase(balloon& b, int player);

}  // namespace zw
