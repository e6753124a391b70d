#include "shop/shopcontrol.hpp"

#include "game/by_name.hpp"
#include "game/drawing.hpp"
#include "game/globals.hpp"
#include "shop/merchantcatshop.hpp"
#include "shop/shopcats.hpp"

namespace zw {

namespace {

constexpr double kMerchantX = 204, kMerchantY = 60;
constexpr double kCatX[] = {58, 64}, kCatY[] = {62, 80};

rt::Array<rt::Value> to_slots(const Grid& grid) {
    rt::Array<rt::Value> slots;
    for (int s = 1; s <= 9; ++s) slots[s] = rt::Value(grid[s]);
    return slots;
}

Grid from_slots(const rt::Array<rt::Value>& slots) {
    Grid grid;
    for (int s = 1; s <= 9; ++s) grid[s] = slots.get(s).text();
    return grid;
}

}  // namespace

void shopcontrol::on_create() {
    rt::Engine& e = eng();
    const GameGlobals& g = glob();
    rmname = shop_title(e.room_name(), g.levelsurvd);
    box = make_cleared_surface(renderer(e), kBoxW, kBoxH);
    make_actors();
    for (int i = 0; i < 2; ++i) {
        ShopPlayer& sp = p[static_cast<std::size_t>(i)];
        sp.ls = sp.rs = sp.us = sp.ds = 0;
        sp.fin = g.p[static_cast<std::size_t>(i)].live > 0 ? 0 : 1;
    }
    fill_grids();
    for (int i = 0; i < 2; ++i) {
        ShopPlayer& sp = p[static_cast<std::size_t>(i)];
        sp.cursor = g.p[static_cast<std::size_t>(i)].live > 0 ? starting_cursor(from_slots(sp.stock)) : 1;
        sp.offer.clear();
    }
    const auto& prices = price_list();
    for (std::size_t i = 0; i < prices.size(); ++i) cost[i] = prices[i].dollars;
}

void shopcontrol::make_actors() {
    rt::Engine& e = eng();
    const GameGlobals& g = glob();
    create_for<merchantcatshop>(e, kMerchantX, kMerchantY);
    for (int i = 0; i < 2; ++i)
        if (g.p[static_cast<std::size_t>(i)].live > 0)
            if (rt::Kind* k = shopcat_kind(e, i + 1)) e.create(k, kCatX[i], kCatY[i]);
}

// Player 1's grid first: the box shop's draws for player 2 come after player 1's from the one
// random source.
void shopcontrol::fill_grids() {
    rt::Engine& e = eng();
    const GameGlobals& g = glob();
    const bool boxshop = e.room_name() == "boxshop";
    RandomDice dice(e.random);
    for (int i = 0; i < 2; ++i) {
        Grid grid;
        if (g.p[static_cast<std::size_t>(i)].live > 0) {
            if (boxshop) {
                grid = box_grid(i + 1, g, dice);
            } else {
                grid = campaign_grid(e.room_name(), g.p[static_cast<std::size_t>(i)]);
                campaign_lock_pass(grid, g);
            }
        }
        p[static_cast<std::size_t>(i)].stock = to_slots(grid);
    }
}

void shopcontrol::on_destroy() { free_surface(eng(), box); }
void shopcontrol::on_room_end() { free_surface(eng(), box); }

rt::Value shopcontrol::stock_at(int number, int slot) const {
    if (number != 1 && number != 2) return rt::Value(kNothing);
    const rt::Value v = player(number).stock.get(slot);
    return v.is_text() ? v : rt::Value(kNothing);
}

double shopcontrol::price(std::string_view item) const {
    const int i = price_index(item);
    return i < 0 ? 0 : cost[static_cast<std::size_t>(i)];
}

void shopcontrol::fields(rt::FieldSink& f) const {
    f.add("rmname", rmname);
    f.add("box", box);
    f.add("stock", p[0].stock);
    f.add("stock2", p[1].stock);
    f.add("cursorone", p[0].cursor);
    f.add("cursortwo", p[1].cursor);
    f.add("fin1", p[0].fin);
    f.add("fin2", p[1].fin);
    f.add("ls", p[0].ls);
    f.add("rs", p[0].rs);
    f.add("us", p[0].us);
    f.add("ds", p[0].ds);
    f.add("ls2", p[1].ls);
    f.add("rs2", p[1].rs);
    f.add("us2", p[1].us);
    f.add("ds2", p[1].ds);
    f.add("zapstring", p[0].offer);
    f.add("roadkillstring", p[1].offer);
    const auto& prices = price_list();
    for (std::size_t i = 0; i < prices.size(); ++i) f.add(prices[i].field.c_str(), cost[i]);
}

RT_KIND(shopcontrol, rt::Instance);

}  // namespace zw
