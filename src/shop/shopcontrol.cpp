/*
 * Creation settles the two ShopPlayer entries and the prices, and every later event works on them.
 * The step gives a turn to each living player whose fin is 0: offer text, cursor moves, and a buy
 * handed on by item class. The draw event first applies the done toggles, then rolls the random
 * looks, then paints, because the looks and the painting both depend on the done flags. When both
 * flags are 1 the alarm counts down, and on_alarm leaves the room.
 */
#include "shop/shopcontrol.hpp"

#include "game/by_name.hpp"
#include "game/drawing.hpp"
#include "game/globals.hpp"
#include "run/cosmetic.hpp"
#include "runtime/audio/mixer.hpp"
#include "shop/merchantcatshop.hpp"
#include "shop/purchases.hpp"
#include "shop/shopcats.hpp"

namespace zw {

namespace {

constexpr double kMerchantX = 204, kMerchantY = 60;
constexpr double kCatX[] = {58, 64}, kCatY[] = {62, 80};
// Where each player's done marker stands; the flash of becoming done goes off there.
constexpr double kMarkerX = 275, kMarkerY[] = {65, 112};
// Drawn over the scene actors (which are seen only in the scene surface) and under the flash of
// becoming done and the bio notice.
constexpr double kDepth = 10;

// Slot numbers carry over unchanged, so the array is filled from index 1 to 9 and index 0 is never
// written.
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
    depth = kDepth;
    rmname = shop_title(e.room_name(), g.levelsurvd);
    // This is only the first surface: paint makes another whenever it finds that this one no
    // longer exists.
    box = make_cleared_surface(renderer(e), kBoxW, kBoxH);
    make_actors();
    for (int i = 0; i < 2; ++i) {
        ShopPlayer& sp = p[static_cast<std::size_t>(i)];
        sp.ls = sp.rs = sp.us = sp.ds = 0;
        // A player without lives starts as done, so the tests for both being done wait only for
        // the living one.
        sp.fin = g.p[static_cast<std::size_t>(i)].live > 0 ? 0 : 1;
    }
    // The grids must be filled before the loop below, which reads the stock to place each living
    // player's cursor.
    fill_grids();
    for (int i = 0; i < 2; ++i) {
        ShopPlayer& sp = p[static_cast<std::size_t>(i)];
        sp.cursor = g.p[static_cast<std::size_t>(i)].live > 0 ? starting_cursor(from_slots(sp.stock)) : 1;
        sp.offer.clear();
    }
    const auto& prices = price_list();
    // The index is the only link between a price and its item: price() looks up cost by
    // price_index, and fields() pairs it with the list again, so the order must stay that of
    // price_list().
    for (std::size_t i = 0; i < prices.size(); ++i) cost[i] = prices[i].dollars;
}

void shopcontrol::make_actors() {
    rt::Engine& e = eng();
    const GameGlobals& g = glob();
    // The merchant stands in the scene whoever is alive, while a cat is made only for a player
    // with lives. Code that looks for a cat must therefore accept finding none.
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
        // A player without lives keeps this fresh grid and takes no dice draws, so with player 1
        // out, player 2's box grid starts from the first draw.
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

void shopcontrol::on_step() {
    const rt::Input* in = eng().input;
    const GameGlobals& g = glob();
    for (int number = 1; number <= 2; ++number) {
        const PlayerGlobals& pg = g.p[static_cast<std::size_t>(number - 1)];
        // Being done freezes a player's cursor and purchases, but not the done button, which the
        // draw event reads separately.
        if (pg.live > 0 && player(number).fin == 0) turn(number, read_shop_pad(in, pg.cont));
    }
}

void shopcontrol::turn(int number, const ShopPad& pad) {
    ShopPlayer& sp = player(number);
    // The item is read before any move, so the offer describes the slot the cursor stood on when
    // the step began, and a move made now changes the text one frame later.
    const std::string under = sp.slot(static_cast<int>(sp.cursor));
    // No text from offer_text means that the line already showing stays.
    if (auto text = offer_text(under, price(under), eng().room_name() == "boxshop")) sp.offer = std::move(*text);
    const auto moves = [&] {
        for (const char* sound : shop_moves(sp, pad)) play_sound(eng(), sound, 66);
    };
    // Player 1 buys what the moves reached, player 2 what the cursor was on before them.
    if (number == 1) moves();
    // buy() reads the cursor again, which is what makes the order matter. If one frame both moves
    // the cursor from slot 1 to slot 2 and buys, player 1 gets the item in slot 2 and player 2 the
    // one in slot 1.
    if (pad.buy) buy(number);
    if (number == 2) moves();
}

void shopcontrol::buy(int number) {
    ShopPlayer& sp = player(number);
    // This is a copy, because a purchase takes the name as a view and may empty the very slot it
    // came from.
    const std::string item = sp.slot(static_cast<int>(sp.cursor));
    if (item == kLocked) {
        play_sound(eng(), "notenoughcash", 99);
        return;
    }
    switch (item_class(item)) {
    case ItemClass::weapon: buywpn(*this, item, price(item), number); break;
    case ItemClass::ammo: buyamo(*this, item, price(item), number); break;
    case ItemClass::powerup: buypwr(*this, item, price(item), number); break;
    case ItemClass::none: break;
    }
}

void shopcontrol::done_toggles(const ShopPad& pad1, const ShopPad& pad2) {
    rt::Engine& e = eng();
    const GameGlobals& g = glob();
    const ShopPad* pads[] = {&pad1, &pad2};
    for (int i = 0; i < 2; ++i) {
        // Each toggle is also given the other player's side, and player 1's has already run when
        // player 2's is worked out.
        const DoneToggle t = done_toggle(p[static_cast<std::size_t>(i)], p[static_cast<std::size_t>(1 - i)],
                                         pads[i]->done, g.p[static_cast<std::size_t>(i)].live);
        if (t.became_done) create_for<cosmstockexplosion>(e, kMarkerX, kMarkerY[i]);
        if (t.start_countdown) alarm[kLeave] = kCountdown;
    }
    // The tick is tested after the toggles, so a countdown started in this pass is tested at once
    // with its full length.
    if (p[0].fin == 1 && p[1].fin == 1 && countdown_tick(alarm[kLeave]))
        if (const int h = play_sound(e, "menuconfirm", 55); h && e.audio) e.audio->set_pitch(h, 0.75);
}

void shopcontrol::on_alarm(int a) {
    // Both flags are tested again here, so an alarm that runs out while someone is back to
    // shopping does not leave the room.
    if (a != kLeave || p[0].fin != 1 || p[1].fin != 1) return;
    rt::Engine& e = eng();
    // A room list without the endless level (a test's own) leaves the request unmade.
    if (e.room_name() != "boxshop") e.next_room();
    else if (e.rooms().find("box") >= 0) e.goto_room("box");
}

void shopcontrol::on_draw() {
    const rt::Input* in = eng().input;
    const GameGlobals& g = glob();
    done_toggles(read_shop_pad(in, g.p[0].cont), read_shop_pad(in, g.p[1].cont));
    // A player who became done just above already gets glows and no offer shake in these looks,
    // matching what paint does with the same flags.
    const Looks looks = draw_looks();
    if (rt::Renderer* r = renderer(eng())) paint(*r, looks);
}

void shopcontrol::on_destroy() { free_surface(eng(), box); }
void shopcontrol::on_room_end() { free_surface(eng(), box); }

rt::Value shopcontrol::stock_at(int number, int slot) const {
    // player() treats any number but 2 as player 1, so without this test a wrong number would
    // return player 1's stock.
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
    f.add("n", n);
    f.add("countdown", alarm[kLeave]);
    f.add("zapstring", p[0].offer);
    f.add("roadkillstring", p[1].offer);
    const auto& prices = price_list();
    for (std::size_t i = 0; i < prices.size(); ++i) f.add(prices[i].field.c_str(), cost[i]);
}

RT_KIND(shopcontrol, rt::Instance);

}  // namespace zw
