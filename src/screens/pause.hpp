#pragma once
// The pause screen. The run controller makes one when a player asks for a pause or a cat's pad is
// lost. While it exists the room sleeps (every instance but the pause and the game-wide
// `savecontroller`), all sound stands still, and the pause plays its own music and runs a menu of
// four screens: "main" (resume, picture, audio, quit), "picture" (the screen calibration),
// "audio" (music and master volume) and "quit" (a restart of the whole game). Its GUI draw paints
// the whole screen (pause_draw.cpp).
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "game/final_mind.hpp"
#include "game/globals.hpp"
#include "runtime/core/engine.hpp"
#include "runtime/gfx/image.hpp"
#include "runtime/gfx/renderer.hpp"

namespace zw {

// One text of the pause picture: a copy of the garbled title or the eerie line.
struct PauseText {
    std::string_view text;
    rt::Colour colour = rt::kWhite;
    double x = 0, y = 0, xscale = 1, yscale = 1, angle = 0;
};

// What one frame of the pause picture draws at random, drawn afresh every frame whether or not
// anything is shown, so a run takes the same random numbers with or without a screen.
struct PausePicture {
    std::array<rt::Colour, 4> corners{};  // top left, top right, bottom right, bottom left
    int font = 0;                         // 0 `font1`, 1 `font2`, 2 `shopfont`
    std::vector<PauseText> texts;         // in drawing order, the eerie line among them
    int eerie = -1;                       // the index of the eerie line in `texts`, -1 for none
};

// The title the pause picture scatters: "PAEHWSED", or "PLAEHYER 2 PAEHWSED" for player 2's pause.
std::string_view pause_title(std::string_view tag);
// The eerie lines, the first list's four and then the second's.
extern const std::array<std::string_view, 8> kEerieLines;
// Draws one frame's picture for the tag.
PausePicture roll_pause_picture(rt::Random& rnd, std::string_view tag);

// One sheet of paper over the pause screen: a frame of `paptex` at an opacity, over the layer.
struct PaperSheet {
    double frame, alpha;
};
// The paper of the pause screen in the room, from the bottom up: the second look after a campaign
// win, else the plain one but in the final boss room; there, while the mind was awake, the pair
// weighted by its health, which turns the paper from the plain look to the second.
std::vector<PaperSheet> pause_paper(const GameGlobals& g, std::string_view room, const MindReading& mind);

// One player's (0 or 1) controls overlay on the pause screen, in the doubled layer's units, with
// that player's scheme; without a connected pad a black silhouette with the call to reconnect.
void draw_pause_overlay(const rt::Engine& e, rt::Renderer& r, int player);

class pause : public rt::Instance {
public:
    enum Alarm : int { kArm = 0 };
    static constexpr double kDeadZone = 0.45;

    std::string pl = "vp";  // "vp" (player 1), "rk" (player 2) or "both"
    std::string menu = "main";
    double option = 1;  // the highlighted row, from 1
    double saved = 0;   // the saved notice: 3 after a save, 0.01 less each drawn frame
    double ok = 0;      // 1 from two frames after the pause began: resume keys and music served
    double vw = 360, vh = 176;  // the view's size when the pause began
    int vsurf = -1;             // the pause picture, -1 while there is none
    // Stick latches for cursor up and down, 1 while armed: the owner's pad, or under "both"
    // player 1's (p1) and player 2's (p2).
    double p1up = 1, p1down = 1, p2up = 1, p2down = 1;
    // The final boss's mind as it stood when the pause began: it sleeps with the room.
    MindReading mind;

    void on_create() override;
    void on_alarm(int n) override;
    void on_step() override;
    void on_destroy() override;
    void on_room_end() override;
    RT_DRAWS_NOTHING
    void on_draw_gui() override;  // pause_draw.cpp
    void fields(rt::FieldSink& f) const override;

    // Back to play: the view, the sound and the room as they were; the pause goes.
    void resume();
    // Stops every sound and restarts the whole game.
    void quit();

    // The picture drawn in the last frame (for tests).
    const PausePicture& picture() const { return picture_; }

private:
    // One pad's turn through the current screen; the keyboard counts in the step's first turn.
    struct Turn {
        double cont;  // the pad slot, -1 for none
        double* up;
        double* down;
        bool keys;
        double offset;  // screen-offset step at full tilt
    };
    bool handle_screen(const Turn& t);  // true: the step's menu handling ends
    int cursor(const Turn& t, int rows);  // -1 up, 1 down, 0 none
    bool confirm(const Turn& t) const;
    void audio_screen(const Turn& t, bool& done);
    bool picture_screen(const Turn& t);
    void leave_to_main(double row, bool save);
    void music();
    bool resume_pressed() const;
    void set_dead_zones(double dz);
    void draw_picture();  // pause_draw.cpp

    int bgpaused_ = 0;  // the pause music's handle, 0 when none
    PausePicture picture_;
};

}  // namespace zw
