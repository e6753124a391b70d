#pragma once
// The one persistent controller, made in the second start-up room and kept until the game ends or
// restarts. It owns the save operation (user event 0), which any object runs when it needs the
// state on disk; it holds the hat and item-bio unlock queues and shows their pop-ups over every
// screen; it checks the achievements that are made of other flags; and its frame counter is the
// game's running clock, which does not restart with rooms.
#include <array>
#include <string>

#include "game/globals.hpp"
#include "runtime/core/engine.hpp"
#include "runtime/core/value.hpp"

namespace zw {

inline constexpr int kHatCount = 30;
inline constexpr int kItemBioCount = 54;

// The achievement flag of hat 1 to 30 (hat 0 is no hat): the global it is saved under and its slot.
const char* hat_flag_name(int hat);
double& hat_flag(int hat);

// Earns hat 1 to 30: while its flag is 0, sets it, queues the hat's pop-up, plays
// `achievementget` and saves. False, with nothing done, when the flag was already set.
bool award_hat(rt::Engine& engine, int hat);

// Asks for the pop-up of the item with item-bio index 0 to 53 (the buy operations, at an item's
// first purchase; they set its bio flag and play its sound themselves).
void queue_item_bio(rt::Engine& engine, int index);

// The game's running clock: the controller's frame counter, 0 while there is no controller.
double game_clock(const rt::Engine& engine);

// The shown names of the pop-ups: a hat by its queue index (2 to 31), an item by item-bio index.
const char* hat_popup_name(int queue_index);
const char* item_popup_name(int index);

// The first instance that implements an interface of the ones below, if any.
template <class T>
const T* find_implementer(const rt::Engine& e) {
    for (const rt::Instance* i : e.snapshot())
        if (const T* t = dynamic_cast<const T*>(i)) return t;
    return nullptr;
}

// What the combined achievements read of controllers that other parts of the game define. The
// HUD controller's box map (17 x 34 cells: `map` 0 where no room is, `mapbeen` 1 where seen) and
// the shop controller's stock (`stock`, `stock2`, 1-based) are found by these interfaces on
// whichever instance implements them.
class BoxMapGrids {
public:
    static constexpr int kRows = 17, kColumns = 34;
    virtual ~BoxMapGrids() = default;
    virtual double map_at(int i, int j) const = 0;
    virtual double mapbeen_at(int i, int j) const = 0;
};

class ShopStock {
public:
    virtual ~ShopStock() = default;
    // The item identifier in a player's (1 or 2) stock slot, "nothing" for an empty one.
    virtual rt::Value stock_at(int player, int slot) const = 0;
};

// The screen that follows a run and holds its scores (the game-over screen, the campaign's
// ending): found by this interface when its room starts, so that the run enters the score tables.
class RunScores {
public:
    virtual ~RunScores() = default;
    // The run's score of player 1 or 2, in dollars.
    virtual double run_score(int player) const = 0;
    // Whether the record texts show over the screen yet (they wait for an online comparison).
    virtual bool records_shown() const = 0;
};

class savecontroller : public rt::Instance {
public:
    static constexpr int kSaveEvent = 0;
    static constexpr int kHatAlarm = 0;
    static constexpr int kItemAlarm = 1;
    static constexpr int kCombinedAlarm = 2;
    static constexpr int kTextureAlarm = 3;
    static constexpr double kHatHidden = -128, kHatGone = -134, kHatInPlace = 0;
    static constexpr double kItemHidden = 424, kItemInPlace = 296;
    static constexpr double kSlide = 6;
    static constexpr double kShowFrames = 120;

    double lastroom = 3;  // the number of the room that ended last
    // Entry i asks for the pop-up of hat i - 1; entries 0 and 1 serve no hat.
    std::array<double, kHatCount + 2> hatunlock{};
    // Entry k asks for the pop-up of the item with item-bio index k.
    std::array<double, kItemBioCount> ibiounlock{};
    double ibiogo = -1;  // 1 while the item pop-up shows or is asked for, -1 when none
    std::string gostring, gogostring;

    // The hat panel slides down into the top right corner, the item panel up into the bottom right.
    double hatpos = kHatHidden;
    bool hatshowing = false;
    double hatshown = 0;  // the queue index shown (hat + 1), 0 when none
    double itempos = kItemHidden;
    double itemshown = -1;  // the item-bio index shown, -1 when none

    void on_create() override;
    void on_step() override;
    void on_end_step() override;
    void on_alarm(int n) override;
    void on_room_start() override;
    void on_room_end() override;
    void on_user(int n) override;
    void on_game_end() override;
    void on_draw() override;
    void on_draw_gui() override;
    void fields(rt::FieldSink& f) const override;

    // The panels' movement and queue takes of one frame, as the GUI draw runs them.
    void advance_popups();
    void check_combined_achievements();

private:
    void enter_run_scores();
    void take_next_hat();
    void take_next_item();
    void draw_popups();
};

}  // namespace zw
