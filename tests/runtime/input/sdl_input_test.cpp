/*
 * Drives rt::SdlInput with SDL events and checks what rt::Input reports after the next
 * begin_frame. The fixture plugs virtual joysticks into SDL, hands the events SDL raises to
 * handle_sdl_event and then begins a frame, so a change shows only once both have run in that
 * order. The keyboard test feeds hand-built events instead, and the last test collects the notices
 * SdlInput passes to its callback. The pad tests skip themselves when SDL cannot start or a real
 * pad is present, because they rely on fixed slot numbers.
 */
#include "runtime/platform/sdl_input.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Virtual pads stand in for real ones: plugged, pressed and unplugged through SDL itself, so the
// test covers the path from SDL's events to the slots the game reads.
class VirtualPads : public ::testing::Test {
protected:
    void SetUp() override {
        SDL_SetHint(SDL_HINT_JOYSTICK_HIDAPI, "0");  // only our virtual pads, whatever the host has
        if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) GTEST_SKIP() << SDL_GetError();
        // TearDown runs even after a skip in SetUp, so this flag records whether there is a
        // subsystem to quit.
        started_ = true;
        sdl_ = std::make_unique<rt::SdlInput>(input_, "");
        ASSERT_TRUE(sdl_->init());
        // Pads the host already has arrive as events, so they are pumped into a first frame before
        // the count is taken.
        pump();
        input_.begin_frame(frame_++);
        if (input_.connected_count() != 0) GTEST_SKIP() << "a real pad is plugged in";
    }
    // sdl_ goes before the subsystem is quit, so it is destroyed while SDL is still up, and before
    // input_, which it feeds.
    void TearDown() override {
        for (auto* j : joysticks_) SDL_JoystickClose(j);
        sdl_.reset();
        if (started_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    }

    // Plugs a virtual pad; returns its index in `joysticks_`, -1 when SDL cannot make one.
    int plug() {
        // SDL returns a device index, which can shift as pads come and go. The opened handle is
        // kept instead, and the virtual button and axis setters need it too.
        int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                              SDL_CONTROLLER_BUTTON_MAX, 0);
        if (index < 0) return -1;
        joysticks_.push_back(SDL_JoystickOpen(index));
        return static_cast<int>(joysticks_.size()) - 1;
    }
    void unplug(int pad) {
        // Detaching takes the current device index, found here by matching instance ids. This has
        // to happen before the close, which ends the handle's life.
        SDL_Joystick* j = joysticks_[static_cast<std::size_t>(pad)];
        int index = -1;
        for (int i = 0; i < SDL_NumJoysticks(); ++i)
            if (SDL_JoystickGetDeviceInstanceID(i) == SDL_JoystickInstanceID(j)) index = i;
        SDL_JoystickClose(j);
        // The entry is blanked, not erased: indices handed out by plug() stay good, and TearDown
        // does not close the same handle twice.
        joysticks_[static_cast<std::size_t>(pad)] = nullptr;
        if (index >= 0) SDL_JoystickDetachVirtual(index);
    }
    void pump() {
        SDL_PumpEvents();
        SDL_Event ev;
        while (SDL_PollEvent(&ev)) sdl_->handle_sdl_event(ev);
    }
    // Events go in first so that they count for the frame being begun. SetUp used frame number 0,
    // so a test's first call here passes 1.
    void frame() {
        pump();
        input_.begin_frame(frame_++);
    }

    rt::Input input_{2};
    std::unique_ptr<rt::SdlInput> sdl_;
    std::vector<SDL_Joystick*> joysticks_;
    long frame_ = 0;
    bool started_ = false;
};

TEST_F(VirtualPads, PadsKeepTheirSlotsAcrossUnplugging) {
    int a = plug();
    if (a < 0) GTEST_SKIP() << "no virtual pads: " << SDL_GetError();
    // A frame between the two plugs lets the first pad take slot 0 before the second one appears.
    frame();
    int b = plug();
    frame();
    EXPECT_TRUE(input_.connected(0));
    EXPECT_TRUE(input_.connected(1));
    unplug(a);
    frame();
    EXPECT_FALSE(input_.connected(0));
    EXPECT_TRUE(input_.connected(1)) << "the second pad stays in its slot";
    // The index from plug() is 2 here while the pad lands in slot 0, so the two numberings must
    // not be mixed up.
    int c = plug();
    frame();
    EXPECT_TRUE(input_.connected(0)) << "a new pad takes the free slot";
    unplug(b);
    unplug(c);
    frame();
    EXPECT_EQ(input_.connected_count(), 0);
}

TEST_F(VirtualPads, ButtonsSticksAndTriggersArriveAsTheGamesCodes) {
    int a = plug();
    if (a < 0) GTEST_SKIP() << "no virtual pads: " << SDL_GetError();
    frame();
    SDL_Joystick* j = joysticks_[static_cast<std::size_t>(a)];
    SDL_JoystickSetVirtualButton(j, SDL_CONTROLLER_BUTTON_A, 1);
    // The lowest axis value must come out as exactly -1.0; a plain division by 32767 would give
    // about -1.00003 and fail.
    SDL_JoystickSetVirtualAxis(j, SDL_CONTROLLER_AXIS_LEFTX, -32768);
    // A virtual pad's trigger axis runs over the full range, which SDL maps to 0 at -32768.
    SDL_JoystickSetVirtualAxis(j, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, -2000);  // just under half
    frame();
    EXPECT_TRUE(input_.pressed(0, rt::pad::face1));
    EXPECT_DOUBLE_EQ(input_.axis(0, rt::pad::axis_left_h), -1.0);
    EXPECT_FALSE(input_.held(0, rt::pad::trigger_right));
    SDL_JoystickSetVirtualAxis(j, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 2000);  // just past half
    SDL_JoystickSetVirtualButton(j, SDL_CONTROLLER_BUTTON_A, 0);
    frame();
    EXPECT_TRUE(input_.pressed(0, rt::pad::trigger_right));
    EXPECT_TRUE(input_.released(0, rt::pad::face1));
}

TEST(SdlKeyboard, KeyEventsQueueForTheNextFrameAndRepeatsAreNotPresses) {
    rt::Input input(2);
    rt::SdlInput sdl(input, "");
    // Zeroing the event leaves repeat at 0, so the first key-down is a real press.
    SDL_Event ev{};
    ev.type = SDL_KEYDOWN;
    ev.key.keysym.scancode = SDL_SCANCODE_RETURN;
    sdl.handle_sdl_event(ev);
    input.begin_frame(0);
    EXPECT_TRUE(input.key_pressed(rt::Key::enter));
    ev.key.repeat = 1;
    sdl.handle_sdl_event(ev);
    input.begin_frame(1);
    EXPECT_FALSE(input.key_pressed(rt::Key::enter));
    EXPECT_TRUE(input.key_held(rt::Key::enter));
    ev.type = SDL_KEYUP;
    ev.key.repeat = 0;
    // Letting go of a different key must leave enter held.
    ev.key.keysym.scancode = SDL_SCANCODE_F13;
    sdl.handle_sdl_event(ev);
    input.begin_frame(2);
    EXPECT_TRUE(input.key_held(rt::Key::enter));
}

}  // namespace

namespace {

TEST(PadNotices, PadsFoundAreSaidAtStartAndAPadWithoutAMappingIsNamedOnce) {
    SDL_SetHint(SDL_HINT_JOYSTICK_HIDAPI, "0");
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) GTEST_SKIP() << SDL_GetError();
    if (SDL_NumJoysticks() != 0) {
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
        GTEST_SKIP() << "a real pad is plugged in";
    }
    // A pad SDL knows how to read, plugged before the start, and a plain joystick it cannot map.
    const int pad = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                              SDL_CONTROLLER_BUTTON_MAX, 0);
    ASSERT_GE(pad, 0) << SDL_GetError();
    std::vector<std::string> said;
    rt::Input input(2);
    {
        rt::SdlInput sdl(input, "/saves", [&](const std::string& s) { said.push_back(s); });
        ASSERT_TRUE(sdl.init());
        // Starting up says one line, whatever number of pads it found.
        ASSERT_EQ(said.size(), 1u);
        EXPECT_EQ(said[0].rfind("pads: ", 0), 0u) << said[0];
        EXPECT_EQ(said[0].find("none"), std::string::npos) << said[0];
        for (int round = 0; round < 2; ++round) {  // plugged twice, named once
            const int odd = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_THROTTLE, 1, 1, 0);
            ASSERT_GE(odd, 0) << SDL_GetError();
            SDL_PumpEvents();
            SDL_Event ev;
            while (SDL_PollEvent(&ev)) sdl.handle_sdl_event(ev);
            SDL_JoystickDetachVirtual(odd);
            SDL_PumpEvents();
            while (SDL_PollEvent(&ev)) sdl.handle_sdl_event(ev);
        }
        // Two notices in all: the one from the start and a single one for the joystick that was
        // plugged in twice.
        ASSERT_EQ(said.size(), 2u) << (said.empty() ? "" : said.back());
        EXPECT_NE(said[1].find("no mapping"), std::string::npos) << said[1];
        EXPECT_NE(said[1].find("/saves/gamecontrollerdb.txt"), std::string::npos) << said[1];
    }
    // The first SdlInput is gone by now, so only the second one sees a start without pads.
    SDL_JoystickDetachVirtual(pad);
    {
        said.clear();
        rt::SdlInput sdl(input, "", [&](const std::string& s) { said.push_back(s); });
        ASSERT_TRUE(sdl.init());
        ASSERT_EQ(said.size(), 1u);
        EXPECT_NE(said[0].find("none found"), std::string::npos) << said[0];
    }
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

}  // namespace
