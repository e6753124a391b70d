#pragma once
// The game-over screen of both game-over rooms (`gameover` after a lost campaign or tutorial run,
// `boxgameover` after a lost endless run): the run's scores, a static hiss, the score lines, a
// scrolling tip and the retry / quit menu. The persistent controller has already entered the score
// into the local tables when this room started and draws the record texts over the screen.
//
// The online comparison that runs before the menu on the console belongs with the online boards;
// until they are built every run takes the path of a game without an exchange, where the menu is
// live at once.
#include <string>

#include "game/drawing.hpp"
#include "runtime/core/engine.hpp"
#include "startup/savecontroller.hpp"

namespace zw {

class gameovercontrol : public rt::Instance, public RunScores {
public:
    static constexpr double kFadeStep = 0.01;
    static constexpr double kTipStart = 80;
    static constexpr double kDeadZone = 0.45;

    double option = 1;            // 1 retry, 2 quit
    double p1up = 1, p1down = 1;  // player 1's stick latches, 1 while armed
    double p1score = 0, p2score = 0;
    double black = 1;             // the black cover fading the screen in
    std::string tip;
    double tipx = kTipStart;
    // The online exchange: `cancel` 1 once the menu is live; `perc` its progress 0 to 100; `nr` 1
    // while a place won on an online board still waits for its celebration.
    double cancel = 0, gotten = 0, perc = 0, nr = 0;
    int vsurf = -1;  // the view renders into it; re-created when lost

    void on_create() override;
    void on_step() override;
    void on_end_step() override;
    void on_draw() override;
    void on_draw_gui() override;
    void on_room_end() override { release(); }
    void on_destroy() override { release(); }
    void fields(rt::FieldSink& f) const override;

    double run_score(int player) const override { return player == 2 ? p2score : p1score; }
    bool records_shown() const override { return cancel == 1 || perc == 100; }

    // The menu's two entries: the run reset, then the next run's first room or the title.
    void retry();
    void quit();

    // What the room-layer draw shows of this frame's randomness, drawn with or without a renderer.
    struct Flicker {
        double light_yscale = 1.5, light_angle = 43, light_alpha = 0.6;
        double cover_alpha = 0.5;
    };

private:
    void start_exchange();
    void menu_input();
    void scroll_tip();
    std::string tip_ticker() const;
    void draw_backdrop(rt::Renderer& r, const Flicker& f);
    void draw_texts(rt::Renderer& r);
    void draw_front(rt::Renderer& r, const Tremble* shake);
    void release();
};

// A player's score line: "ABC: $12.50 X 4 LEVELS = $50".
std::string score_line(const std::string& name, double money, double levels, double score);

}  // namespace zw
