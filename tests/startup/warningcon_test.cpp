/*
 * Plays the start-up rooms one frame at a time and checks the warning's fade, the screen
 * calibration, the score-posting question and what each of them saves. WarningRoom joins an engine
 * to its own input, mixer, console and save, and enter() then runs it to the warning room. The
 * controller is still waiting at that point, so a test runs one more frame before it looks at the
 * menu. After that it posts keys, buttons or stick positions, lets frames pass and reads the
 * controller's fields, the globals, the drawn screen or the save on disk.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game/globals.hpp"
#include "game_fixture.hpp"
#include "input_poster.hpp"
#include "runtime/audio/mixer.hpp"
#include "runtime/audio/sound_bank.hpp"
#include "runtime/gfx/frame_drawing.hpp"
#include "runtime/gfx/renderer.hpp"
#include "runtime/gfx/sprite_bank.hpp"
#include "runtime/input/input.hpp"
#include "runtime/io/console.hpp"
#include "runtime/io/ini.hpp"
#include "startup/savefile.hpp"
#include "startup/scramble.hpp"
#include "startup/warningcon.hpp"

namespace {

using zw::glob;
using zw::warningcon;

// The start-up rooms with a keyboard, pads and a mixer nobody hears; a fresh save unless told.
class WarningRoom : public zw_test::InputPoster {
    std::unique_ptr<rt::ConsoleServices> console_;  // these outlive the engine, which reaches them

public:
    // The order of these members matters: the mixer is built on the bank, and destruction runs in
    // reverse, so the game goes before the input, bank and mixer that its engine points to.
    rt::Input input;
    rt::SoundBank bank{rt::SoundBank::Options{"", false, 22050}};
    rt::Mixer mixer{bank};
    zw_test::Game game;

    // The base class is constructed before the members, so it is handed input and game while
    // neither exists yet. It may keep references to them but must not use them in its constructor.
    explicit WarningRoom(bool first_run = true, bool console = false)
        : InputPoster(input, game), input(console ? 3 : 2) {
        // The first arm is converted by hand because the two derived unique_ptr types have no
        // common type for the conditional operator.
        console_ = console ? std::unique_ptr<rt::ConsoleServices>(std::make_unique<rt::EmulatedConsole>(""))
                           : std::make_unique<rt::DesktopConsole>();
        EXPECT_TRUE(bank.load_table(rt::data_dir() + "/sounds.json"));
        rt::Engine& e = *game.engine;
        e.input = &input;
        e.audio = &mixer;
        e.console = console_.get();
        // The hooks capture this, so a WarningRoom must stay where it was built for as long as its
        // engine runs.
        e.frame_start_hooks.push_back([this](long f) { input.begin_frame(f); });
        e.any_key_pressed = [this] { return input.any_key_pressed(); };
        // A later start is made by putting a scrambled save with firsttime 0 in place before the
        // game starts; a first run gets no save from here.
        if (!first_run) {
            rt::IniData ini;
            ini.write_real("settings", "firsttime", 0);
            game.files.write(zw::kSaveTwin, zw::xor_bytes(ini.to_text(), zw::game_key()));
        }
    }
    // Pictures from the sprite table's placeholders, drawn by the software renderer.
    void draw() {
        sprites.load_table(rt::data_dir() + "/sprites.json");
        renderer = std::make_unique<rt::Renderer>(sprites, 720, 352);
        frames = std::make_unique<rt::RendererFrameDrawing>(*renderer);
        rt::Engine& e = *game.engine;
        // Both engine pointers share one bank, whose table has to be loaded before anything is
        // drawn from it.
        e.sprites = e.bank = &sprites;
        e.draw_sink = e.gfx = renderer.get();
        e.drawing = frames.get();
        e.frame_start_hooks.push_back([this](long) { renderer->begin_frame(); });
    }
    rt::SpriteBank sprites;
    std::unique_ptr<rt::Renderer> renderer;
    std::unique_ptr<rt::RendererFrameDrawing> frames;

    // The sprites, renderer and frame drawing are declared after the game and so are destroyed
    // before it. Clearing the engine's pointers here keeps its own teardown from reaching objects
    // that are already gone.
    ~WarningRoom() {
        game.engine->sprites = nullptr;
        game.engine->bank = nullptr;
        game.engine->draw_sink = nullptr;
        game.engine->gfx = nullptr;
        game.engine->drawing = nullptr;
        game.engine->input = nullptr;
        game.engine->audio = nullptr;
        game.engine->console = nullptr;
    }

    // Runs the start-up up to the warning room; the frame at whose end it was entered.
    long enter() {
        game.start();
        const long f = game.run_until_room("warning");
        EXPECT_GT(f, 0);
        return f;
    }
    // Looked up anew on each call, so no test holds a pointer across a change of room.
    warningcon* w() const { return game.engine->first<warningcon>(); }
    std::string room() const { return game.engine->room_name(); }
    void run(int frames) { game.run(frames); }

    bool playing(const char* sound) const { return mixer.is_sound_playing(bank.find(sound)); }
    // The save as it stands on disk.
    rt::IniData save() const {
        // XOR undoes itself, so the call and key that scrambled the save also open it. The tests
        // read with a default of -1, which none of them expects, so a value that was never written
        // fails.
        return rt::IniData::parse(zw::xor_bytes(game.files.read(zw::kSaveTwin).value_or(""), zw::game_key()));
    }
};

// Counted from the frame of entry: frame 1 sets alpha to 0.01 and the alarm to 180, frame 100
// reaches 1, frame 181 starts the fade at 0.99, frame 279 is down to 0.01 and frame 280 enters the
// title.
TEST(SeizureWarning, ALaterStartShowsNoMenusAndTheWarningLastsItsFramesToTheTitle) {
    WarningRoom t(false);
    const long entered = t.enter();
    ASSERT_EQ(glob().firsttime, 0);
    EXPECT_EQ(t.w()->mode, warningcon::kWaiting);
    t.run(1);
    EXPECT_EQ(t.w()->menu, "none");
    EXPECT_EQ(t.w()->mode, warningcon::kShowing);
    EXPECT_EQ(t.w()->alpha, 0.01);
    EXPECT_EQ(t.w()->alarm[warningcon::kHoldAlarm], 180);
    t.run(99);
    // In doubles a hundred additions of 0.01 come to slightly more than 1, so the exact comparison
    // also checks that the last step ends on 1 and not past it.
    EXPECT_EQ(t.w()->alpha, 1) << "a hundred steps of 0.01 come to exactly 1";
    t.run(80);
    EXPECT_EQ(t.w()->mode, warningcon::kShowing);
    t.run(1);
    EXPECT_EQ(t.w()->mode, warningcon::kFading) << "180 frames after it began to show";
    EXPECT_EQ(t.w()->alpha, 0.99);
    t.run(98);
    ASSERT_EQ(t.room(), "warning");
    EXPECT_NEAR(t.w()->alpha, 0.01, 1e-9);
    // The last step reaches 0 and leaves, although 0.01 taken a hundred times from 1 is not 0.
    t.run(1);
    EXPECT_EQ(t.room(), "title");
    EXPECT_EQ(t.game.rooms_entered().back(), (std::pair<long, std::string>{entered + 280, "title"}));
}

TEST(SeizureWarning, KeysSkipTheWarningOnlyOnceItShowsAndPadButtonsNever) {
    WarningRoom t;
    t.enter();
    t.plug(0);
    t.run(1);
    ASSERT_EQ(t.w()->menu, "picture");
    for (rt::Key k : {rt::Key::k, rt::Key::enter, rt::Key::other}) {
        t.tap(k);
        t.run(1);
    }
    EXPECT_EQ(t.room(), "warning") << "keys during the calibration skip nothing";
    // A tap has taken effect by the time it returns, so the check can follow without a run.
    t.tap(rt::Key::space);
    ASSERT_EQ(t.w()->menu, "postscores");
    t.run(1);
    t.tap(rt::Key::k);
    t.run(1);
    EXPECT_EQ(t.room(), "warning") << "nor during the question";
    // The Space that answers starts the warning without skipping it.
    t.tap(rt::Key::space);
    EXPECT_EQ(t.w()->mode, warningcon::kShowing);
    t.run(5);
    ASSERT_EQ(t.room(), "warning");
    // The same face button confirms the calibration and the question elsewhere, which makes it the
    // likeliest one to skip the warning by mistake.
    t.tap_button(0, rt::pad::face1);
    t.tap_button(0, rt::pad::start);
    t.run(3);
    EXPECT_EQ(t.room(), "warning") << "pad buttons do not skip";
    t.tap(rt::Key::b);
    EXPECT_EQ(t.room(), "title") << "any key leaves at once";
}

TEST(ScreenCalibration, SticksMoveThePictureAndStopAtTheBounds) {
    struct Case {
        int code;
        double value;
        int frames;
        // A pointer to member lets one loop check whichever global the row's axis moves.
        double zw::GameGlobals::*global;
        double expect;
        const char* tick;
    };
    // At full travel the position moves 2 units a frame and the scale 0.01, in proportion to the
    // raw stick value: 0.75 for 10 frames gives 0.75 x 2 x 10 = 15. 44 frames just reach -88 and
    // 60 must stay there; 40 frames of scale would be 0.4 but stop at 0.3.
    const Case cases[] = {
        {rt::pad::axis_left_v, -1, 44, &zw::GameGlobals::screeny, -88, "amoslc"},
        {rt::pad::axis_left_v, -1, 60, &zw::GameGlobals::screeny, -88, "amoslc"},
        {rt::pad::axis_left_v, 0.75, 10, &zw::GameGlobals::screeny, 15, "wpnslc"},
        {rt::pad::axis_left_h, 1, 100, &zw::GameGlobals::screenx, 180, "wpnslc"},
        {rt::pad::axis_left_h, -1, 100, &zw::GameGlobals::screenx, -180, "amoslc"},
        {rt::pad::axis_right_v, -1, 40, &zw::GameGlobals::screenys, -0.3, "amoslc"},
        {rt::pad::axis_right_h, 1, 40, &zw::GameGlobals::screenxs, 0.3, "wpnslc"},
        {rt::pad::axis_right_h, 1, 10, &zw::GameGlobals::screenxs, 0.1, "wpnslc"},
        {rt::pad::axis_left_h, 0.5, 20, &zw::GameGlobals::screenx, 0, nullptr},  // inside the dead zone
    };
    // The expected values count from 0, so each row starts in a room of its own.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.code << " " << c.value << " x" << c.frames);
        WarningRoom t;
        t.enter();
        t.plug(0);
        t.run(1);
        ASSERT_EQ(t.w()->menu, "picture");
        t.stick(0, c.code, c.value);
        t.run(c.frames);
        EXPECT_NEAR(glob().*c.global, c.expect, 1e-9);
        // The check above tolerates 1e-9 either way. These two allow no overshoot on the side of
        // the expected sign and leave the other side open with 1e9.
        EXPECT_GE(glob().*c.global, c.expect < 0 ? c.expect : -1e9) << "never past the bound";
        EXPECT_LE(glob().*c.global, c.expect > 0 ? c.expect : 1e9) << "never past the bound";
        if (c.tick) EXPECT_TRUE(t.playing(c.tick));
        else EXPECT_FALSE(t.playing("amoslc") || t.playing("wpnslc"));
    }
}

TEST(ScreenCalibration, TheCalibrationScreenItselfMovesAtOnceAndShowsTheSave) {
    WarningRoom t;
    t.draw();
    t.enter();
    t.plug(0);
    t.run(1);
    // Kept as a copy, because later frames draw over the renderer's screen.
    const rt::Image plain = t.renderer->screen();
    // Outside the layout's 5 % margins the screen is black; inside, the menu and the paper.
    EXPECT_EQ(rt::unpremultiply(plain.at(20, 176)), rt::kBlack);
    EXPECT_NE(rt::unpremultiply(plain.at(60, 176)), rt::kBlack);
    t.stick(0, rt::pad::axis_left_h, -1);
    // A unit is 2 screen pixels, so 18 units move the layout 36 pixels: its left edge goes from x
    // 36 to 0 and its right edge from 684 to 648. That puts x 20 inside the layout and leaves 690
    // outside.
    t.run(9);  // 18 units to the left: a tenth of the layout
    EXPECT_EQ(glob().screenx, -18);
    EXPECT_NE(rt::unpremultiply(t.renderer->screen().at(20, 176)), rt::kBlack);
    EXPECT_EQ(rt::unpremultiply(t.renderer->screen().at(690, 176)), rt::kBlack);
    // Confirming shows the saved picture at the view's corner, which is gone 30 frames later.
    t.stick(0, rt::pad::axis_left_h, 0);
    t.tap(rt::Key::space);
    const rt::Image shown = t.renderer->screen();
    // The saved counter starts at 3 and loses 0.1 a frame, so it is used up after 30 frames.
    t.run(30);
    const rt::Image gone = t.renderer->screen();
    // Counts changed pixels in a strip of 160 x 30, 4800 in all, so the check does not depend on
    // the exact shape of the picture.
    int changed = 0;
    for (int y = 70; y < 100; ++y)
        for (int x = 0; x < 160; ++x) changed += shown.at(x, y) != gone.at(x, y);
    EXPECT_GT(changed, 500);
}

TEST(ScreenCalibration, WASDMoveThePictureAsTheStickAtFullTravel) {
    WarningRoom t;  // no pad at all
    t.enter();
    t.run(1);
    t.hold_key(rt::Key::d, true);
    t.run(10);
    t.hold_key(rt::Key::d, false);
    t.hold_key(rt::Key::w, true);
    // 50 frames at 2 units would be -100; the keys stop at the same -88 as the stick.
    t.run(50);
    t.hold_key(rt::Key::w, false);
    t.run(1);
    EXPECT_EQ(glob().screenx, 20);
    EXPECT_EQ(glob().screeny, -88);
    EXPECT_EQ(glob().p[0].cont, -1) << "no pad, no assignment";
    // Two keys held together move both axes in the same frame: 20 - 3 x 2 = 14 and -88 + 3 x 2 =
    // -82.
    t.hold_key(rt::Key::a, true);
    t.hold_key(rt::Key::s, true);
    t.run(3);
    EXPECT_EQ(glob().screenx, 14);
    EXPECT_EQ(glob().screeny, -82);
}

TEST(ScreenCalibration, TheFourthFaceButtonPutsThePictureBackAt90Percent) {
    WarningRoom t;
    t.enter();
    t.plug(0);
    t.run(1);
    t.stick(0, rt::pad::axis_left_h, 1);
    t.stick(0, rt::pad::axis_left_v, 1);
    t.stick(0, rt::pad::axis_right_h, -1);
    t.stick(0, rt::pad::axis_right_v, 1);
    t.run(20);
    t.stick(0, rt::pad::axis_left_h, 0);
    t.stick(0, rt::pad::axis_left_v, 0);
    t.stick(0, rt::pad::axis_right_h, 0);
    t.stick(0, rt::pad::axis_right_v, 0);
    // The sticks must be at rest before the reset, or they would push the values off 0 again.
    t.run(1);
    ASSERT_NE(glob().screenx, 0);
    ASSERT_NE(glob().screenxs, 0);
    t.tap_button(0, rt::pad::face4);
    EXPECT_EQ(glob().screenx, 0);
    EXPECT_EQ(glob().screeny, 0);
    EXPECT_EQ(glob().screenxs, 0);
    EXPECT_EQ(glob().screenys, 0);
    EXPECT_TRUE(t.playing("menuconfirm"));
    EXPECT_EQ(t.w()->menu, "picture") << "the reset confirms nothing";
}

TEST(ScorePostingQuestion, AHeldStickMovesTheChoiceOnceUntilItIsBackAtRest) {
    WarningRoom t;
    t.enter();
    t.plug(0);
    t.run(1);
    t.tap_button(0, rt::pad::face1);
    ASSERT_EQ(t.w()->menu, "postscores");
    ASSERT_EQ(t.w()->option, 1);
    t.stick(0, rt::pad::axis_left_v, -1);
    // There are only two choices, so a move on each of the 30 frames would end back on 1; ending
    // on 2 shows that the held stick does not repeat every frame.
    t.run(30);
    EXPECT_EQ(t.w()->option, 2) << "up from the first wraps to the second, once";
    t.stick(0, rt::pad::axis_left_v, -0.3);  // inside the dead zone: at rest
    t.run(1);
    t.stick(0, rt::pad::axis_left_v, -1);
    t.run(5);
    EXPECT_EQ(t.w()->option, 1);
    t.stick(0, rt::pad::axis_left_v, 0);
    t.run(1);
    t.stick(0, rt::pad::axis_left_v, 1);
    t.run(5);
    EXPECT_EQ(t.w()->option, 2) << "down";
    t.stick(0, rt::pad::axis_left_v, 0);
    // The direction pad and W and S move it too, once per press.
    t.tap_button(0, rt::pad::dpad_down);
    EXPECT_EQ(t.w()->option, 1);
    t.tap_button(0, rt::pad::dpad_up);
    EXPECT_EQ(t.w()->option, 2);
    t.tap(rt::Key::s);
    EXPECT_EQ(t.w()->option, 1);
    // Four moves would likewise come back to 1, so 2 means that the held key counted once.
    t.hold_key(rt::Key::w, true);
    t.run(4);
    EXPECT_EQ(t.w()->option, 2);
}

TEST(FirstRun, TheCalibrationAndTheAnswerAreEachSavedAtOnceAndAgainAtTheTitle) {
    WarningRoom t;
    t.enter();
    t.plug(0);
    t.run(1);
    t.stick(0, rt::pad::axis_left_h, 1);
    t.run(5);
    t.stick(0, rt::pad::axis_left_h, 0);
    t.run(1);
    ASSERT_EQ(glob().screenx, 10);
    // Reading 0 and not the default -1 shows that a save with the old value is already on disk.
    EXPECT_EQ(t.save().read_real("settings", "screenx", -1), 0) << "not saved before it is confirmed";
    t.tap(rt::Key::space);
    EXPECT_EQ(t.save().read_real("settings", "screenx", -1), 10);
    EXPECT_EQ(t.save().read_real("settings", "firsttime", -1), 1) << "cleared only by the title menu";
    EXPECT_EQ(t.w()->saved, 3);
    t.run(1);
    EXPECT_NEAR(t.w()->saved, 2.9, 1e-9);
    // Moves the choice from 1 to 2, the answer that stores postscores as 0.
    t.tap(rt::Key::s);  // "do not post"
    t.tap(rt::Key::space);
    EXPECT_EQ(glob().postscores, 0);
    EXPECT_EQ(t.save().read_real("settings", "postscores", -1), 0);
    EXPECT_EQ(t.w()->saved, 3);
    // Ten frames more than the counter needs, so this also checks that it stops at 0 and does not
    // go negative.
    t.run(40);
    EXPECT_EQ(t.w()->saved, 0);
    glob().acmode = 4;  // changed after the answer: only the title's room-start save has it
    t.game.run_until_room("title");
    EXPECT_EQ(t.save().read_real("settings", "acmode", -1), 4);
}

TEST(FirstRun, PlayerOnesPadIsTheFirstOneFoundEvenOnTheConsole) {
    struct Case {
        bool console;
        int slot;
    };
    // Slots 0 and 1 are tried on both kinds of console services, and slot 2 only with the emulated
    // console, whose input is built with 3 instead of 2.
    const Case cases[] = {{false, 0}, {false, 1}, {true, 1}, {true, 0}, {true, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.console ? "console " : "desktop ") << c.slot);
        WarningRoom t(true, c.console);
        t.enter();
        // The pad is plugged in after the room is entered, so the assignment has to come from the
        // warning room's own frame.
        t.plug(c.slot);
        t.run(1);
        EXPECT_EQ(glob().p[0].cont, c.slot);
        EXPECT_EQ(glob().p[1].cont, -1);
        EXPECT_EQ(t.input.deadzone(c.slot), 0.5);
        t.tap_button(c.slot, rt::pad::face1);
        EXPECT_EQ(t.w()->menu, "postscores") << "the pad answers";
    }
}

}  // namespace
