#include <gtest/gtest.h>

#include "game_fixture.hpp"
#include "runtime/gfx/presenter.hpp"
#include "runtime/input/input.hpp"

namespace {

// The title room as a player reaches it, with a window that only remembers whether it is full.
struct TitleWithWindow {
    zw_test::Game game;
    rt::Input input{2};
    rt::NullPresenter window;
    TitleWithWindow() {
        rt::Engine& e = *game.engine;
        e.input = &input;
        e.presenter = &window;
        e.frame_start_hooks.push_back([this](long f) { input.begin_frame(f); });
        game.start("title");
        game.run(2);
    }
    void key(rt::Key k, bool down) {
        rt::InputEvent ev;
        ev.kind = rt::InputKind::key;
        ev.key = k;
        ev.down = down;
        ev.frame = game.engine->frame() + 1;
        input.post(ev);
    }
};

TEST(FullScreenKey, OnTheTitleFTogglesFullScreenOncePerPress) {
    TitleWithWindow t;
    ASSERT_EQ(t.game.engine->room_name(), "title");
    struct Step {
        rt::Key key;
        bool down;
        bool full_after;
    };
    // Held keys and other keys change nothing; each new press of F switches once (a second
    // server of the key would make a press toggle twice and seem to do nothing).
    const Step steps[] = {{rt::Key::f, true, true},  {rt::Key::g, true, true},  {rt::Key::f, false, true},
                          {rt::Key::f, true, false}, {rt::Key::f, false, false}, {rt::Key::f, true, true}};
    for (const Step& s : steps) {
        t.key(s.key, s.down);
        t.game.run(1);
        EXPECT_EQ(t.window.fullscreen(), s.full_after) << "after frame " << t.game.engine->frame();
        t.game.run(2);  // holding the key for a few frames is still one press
        EXPECT_EQ(t.window.fullscreen(), s.full_after) << "after frame " << t.game.engine->frame();
    }
}

}  // namespace
