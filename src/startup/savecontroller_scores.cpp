// The controller's share of the score tables: at the start of the rooms that follow a run it
// enters the run's score into its table and saves, and over the game-over screens it shows the
// record texts the run set.
#include <nlohmann/json.hpp>
#include <string>

#include "game/drawing.hpp"
#include "game/globals.hpp"
#include "game/glowtext.hpp"
#include "runtime/gfx/renderer.hpp"
#include "screens/score_tables.hpp"
#include "startup/savecontroller.hpp"
#include "startup/savefile.hpp"

namespace zw {

namespace {

// The local record stands tilted at the left of the online one, which spins at (260, 80).
constexpr double kLocalX = 200, kLocalY = 88, kLocalScale = 0.75, kLocalAngle = -45;
constexpr double kOnlineX = 260, kOnlineY = 80;

bool game_over_room(const std::string& room) { return room == "gameover" || room == "boxgameover"; }

}  // namespace

void savecontroller::enter_run_scores() {
    rt::Engine& e = eng();
    const std::string& room = e.room_name();
    if (!game_over_room(room) && room != "ending") return;
    // No screen that holds the run's scores (the ending before it is built): nothing to enter.
    const RunScores* run = find_implementer<RunScores>(e);
    if (!run) return;
    const ScoreMode mode = room == "boxgameover" ? ScoreMode::endless : ScoreMode::campaign;
    gostring = enter_run(glob(), mode, run->run_score(1), run->run_score(2));
    e.trace("scores", {{"p1score", run->run_score(1)}, {"p2score", run->run_score(2)}, {"record", gostring}});
    save_game(e);
}

// The colour is drawn every frame the texts show, with or without a renderer, so that a run
// draws the same random numbers headless as in a window.
void savecontroller::on_draw() {
    rt::Engine& e = eng();
    if (!game_over_room(e.room_name())) return;
    const RunScores* run = find_implementer<RunScores>(e);
    if (!run || !run->records_shown()) return;
    const rt::Colour colour = random_rgb(e.random);
    rt::Renderer* r = renderer(e);
    const rt::Font* f = font(glob().font1);
    if (!r || !f) return;
    DrawStateKeeper keep(*r);
    TextStateKeeper text(*r);
    r->set_font(f);
    r->set_halign(rt::HAlign::center);
    r->set_valign(rt::VAlign::middle);
    r->set_alpha(1);
    r->set_blend(rt::BlendMode::normal);
    r->set_colour(colour);
    if (!gostring.empty()) r->draw_text_transformed(kLocalX, kLocalY, gostring, kLocalScale, kLocalScale, kLocalAngle);
    if (!gogostring.empty()) r->draw_text_transformed(kOnlineX, kOnlineY, gogostring, 1, 1, -image_index);
}

}  // namespace zw
