#pragma once
// The shop controller, one in each of the seven shop rooms. Its create event prepares what the
// whole shop reads: the room title, the scene surface and its actors, each player's grid of nine
// offers, cursor, done flag and stick latches, and the 54 prices. The grids are complete when the
// create event ends (the persistent controller's check reads the box shop's rewards one frame
// later); from then on only purchases change them. Each frame the living players browse and buy in
// the step, say they are done in the draw pass (before anything is painted), and once both are
// done a countdown leaves the room. The painting is in shop_screen.cpp.
#include <array>
#include <string>
#include <string_view>

#include "runtime/core/engine.hpp"
#include "runtime/gfx/image.hpp"
#include "shop/browsing.hpp"
#include "shop/items.hpp"
#include "shop/stock.hpp"
#include "startup/savecontroller.hpp"

namespace rt {
class Renderer;
}

namespace zw {

// One player's side of the shop. The dump names carry the player's suffix: `stock`/`stock2`,
// `cursorone`/`cursortwo`, `fin1`/`fin2`, `ls`/`ls2` ..., `zapstring`/`roadkillstring`.
struct ShopPlayer {
    rt::Array<rt::Value> stock;  // slots 1 to 9: an item identifier, "nothing" or "locked"
    double cursor = 1;           // the slot under the cursor, 1 to 9
    double fin = 0;              // 1 once done shopping (always, for a player without lives)
    double ls = 0, rs = 0, us = 0, ds = 0;  // stick latches: left, right, up, down
    std::string offer;           // the merchant's current line to the player

    std::string slot(int s) const { return stock.get(s).text(); }
};

class shopcontrol : public rt::Instance, public ShopStock {
public:
    static constexpr int kBoxW = 219, kBoxH = 176;

    std::string rmname;  // the room title
    int box = -1;        // the shop scene's surface, -1 while there is none
    std::array<ShopPlayer, 2> p;  // player 1, player 2
    std::array<double, kPricedItems> cost{};  // in the order of price_list(), in dollars
    double n = 0;  // frames since the room started: the screen's patterns and turns run on it

    // The countdown to leaving, in frames.
    static constexpr int kLeave = 0;

    void on_create() override;
    void on_destroy() override;
    void on_room_end() override;
    void on_step() override;
    void on_end_step() override { n += 1; }
    void on_alarm(int a) override;
    void on_draw() override;
    void fields(rt::FieldSink& f) const override;

    // One player's turn (1 or 2): the offer, the moves and the buy in that player's order.
    void turn(int number, const ShopPad& pad);
    // Buys what the player's cursor is on: by the item's class, a refusal for "locked".
    void buy(int number);
    // Both done toggles, player 1 first, then the countdown's tick: the first thing the draw
    // pass does, apart from the painting so that it runs without a renderer.
    void done_toggles(const ShopPad& pad1, const ShopPad& pad2);
    // The random looks of one painting, drawn in the painting's order every frame whether or not
    // anything is painted (no renderer, no font), so that a run without a screen keeps step.
    struct Looks {
        std::array<std::array<double, 2>, 2> glows{};  // each side's two done-marker glows' opacity
        double scene_angle = 0;
        rt::Colour scene_tint = 0;
        struct Offer {
            double dark_dx = 0, dark_dy = 0, bright_dx = 0, bright_dy = 0;
        };
        std::array<Offer, 2> offers{};
        struct Countdown {
            rt::Colour colour = 0;
            double x = 0, y = 0, xscale = 0, yscale = 0, angle = 0, steady_angle = 0;
        } countdown;
    };
    // Draws the looks (shop_screen.cpp).
    Looks draw_looks();
    // The whole screen (shop_screen.cpp).
    void paint(rt::Renderer& r, const Looks& looks);

    rt::Value stock_at(int player, int slot) const override;

    // The price of an item in dollars; 0 for anything that has none.
    double price(std::string_view item) const;
    // Player 1's (1) or player 2's (2) side.
    ShopPlayer& player(int number) { return p[number == 2 ? 1 : 0]; }
    const ShopPlayer& player(int number) const { return p[number == 2 ? 1 : 0]; }

private:
    void make_actors();
    void fill_grids();
};

}  // namespace zw
