/*
 * Drives Input as a frame loop would: events are posted with a frame stamp or live, begin_frame
 * applies those that are due, and the queries then describe that frame. Small builders make the
 * events, and tables pair event lists with the readings expected from them. PadSlots is tested
 * apart from Input, by plugging and unplugging device numbers and reading which device each slot
 * holds.
 */
#include "runtime/input/input.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/input/input_script.hpp"
#include "runtime/input/pad_slots.hpp"

namespace {

using rt::Input;
using rt::InputEvent;
using rt::InputKind;

InputEvent button(long frame, int slot, int code, bool down) {
    InputEvent e;
    e.frame = frame;
    e.kind = InputKind::pad_button;
    e.slot = slot;
    e.code = code;
    e.down = down;
    return e;
}

// Passing false for `on` builds the unplug event, so one helper covers both ends of a pad's stay.
InputEvent connect(long frame, int slot, bool on = true) {
    InputEvent e;
    e.frame = frame;
    e.kind = on ? InputKind::pad_connect : InputKind::pad_disconnect;
    e.slot = slot;
    return e;
}

InputEvent axis(long frame, int slot, int code, double v) {
    InputEvent e;
    e.frame = frame;
    e.kind = InputKind::pad_axis;
    e.slot = slot;
    e.code = code;
    e.value = v;
    return e;
}

// What the run controller makes of a button: pressed wins, then released, then held.
std::string key_state(const Input& in, int slot, int code) {
    // The order of the questions matters: a release and a new press in one frame must read as
    // pressed, so pressed is asked before the other two.
    if (in.pressed(slot, code)) return "pressed";
    if (in.released(slot, code)) return "released";
    if (in.held(slot, code)) return "on";
    return "off";
}

TEST(PadButtons, ReadPressedHeldReleasedFrameByFrame) {
    struct Case {
        const char* name;
        std::vector<InputEvent> events;
        // The index is the frame number and the length sets how many frames are run. For the first
        // case, down at 1 and up at 4 give pressed at 1, on at 2 and 3, released at 4 and off at
        // 5.
        std::vector<std::string> states;  // frames 0.. in order
        int slot = 0;
    };
    const int b = rt::pad::shoulder_right;
    std::vector<Case> cases = {
        {"hold three frames", {button(1, 0, b, true), button(4, 0, b, false)},
         {"off", "pressed", "on", "on", "released", "off"}},
        {"tap within one frame reads pressed, then off",
         {button(2, 0, b, true), button(2, 0, b, false)}, {"off", "off", "pressed", "off"}},
        {"release and press again in one frame reads pressed and stays held",
         {button(1, 0, b, true), button(3, 0, b, false), button(3, 0, b, true)},
         {"off", "pressed", "on", "pressed", "on"}},
        {"a repeated down does not press again", {button(1, 0, b, true), button(2, 0, b, true)},
         {"off", "pressed", "on", "on"}},
        {"an up without a down is nothing", {button(1, 0, b, false)}, {"off", "off", "off"}},
        {"unplugging while held reads off at once, not released",
         {button(1, 0, b, true), connect(3, 0, false)}, {"off", "pressed", "on", "off", "off"}},
        {"buttons of an absent pad are ignored", {connect(0, 1, false), button(1, 1, b, true)},
         {"off", "off", "off"}, 1},
    };
    for (const auto& c : cases) {
        // A fresh Input for each case keeps a button left held by one from leaking into the next.
        Input in(2);
        // Slot 0 has to be connected before the case's events, because buttons of an absent pad
        // are ignored. The whole list is then posted up front, and the stamps alone decide when
        // each event shows.
        in.post(connect(0, 0));
        in.post(c.events);
        for (std::size_t f = 0; f < c.states.size(); ++f) {
            in.begin_frame(static_cast<long>(f));
            EXPECT_EQ(key_state(in, c.slot, b), c.states[f]) << c.name << ", frame " << f;
        }
    }
}

TEST(PadButtons, EventsWaitForTheirFrameAndLateOnesApplyAtTheNextFrame) {
    Input in(2);
    in.post(connect(0, 0));
    in.post(button(5, 0, rt::pad::face1, true));
    in.begin_frame(0);
    // Frame numbers may jump. The event stamped 5 is still waiting at 4.
    in.begin_frame(4);
    EXPECT_FALSE(in.held(0, rt::pad::face1));
    in.post(button(2, 0, rt::pad::face2, true));  // stamped in the past
    in.begin_frame(5);
    EXPECT_TRUE(in.pressed(0, rt::pad::face1));
    EXPECT_TRUE(in.pressed(0, rt::pad::face2));
    // The connect applied at frame 0 is no longer listed, so the count is two: face1, then the
    // late face2, whose stamp of 2 has become 5.
    ASSERT_EQ(in.applied().size(), 2u);
    EXPECT_EQ(in.applied()[1].frame, 5) << "a late event is recorded at the frame it took effect";
}

TEST(PadButtons, LiveEventsWaitForTheNextFrameBoundary) {
    Input in(2);
    in.begin_frame(0);
    // The stamps 999 and -3 are deliberately absurd: a live event ignores its own stamp and
    // applies at the next begin_frame, here 1. The connect goes first so that the button finds a
    // pad present.
    in.post_live(connect(999, 0));
    in.post_live(button(-3, 0, rt::pad::start, true));
    EXPECT_FALSE(in.connected(0)) << "nothing changes in the middle of a frame";
    in.begin_frame(1);
    EXPECT_TRUE(in.connected(0));
    EXPECT_TRUE(in.pressed(0, rt::pad::start));
}

TEST(PadButtons, SlotsBeyondTheCountedOnesNeverConnect) {
    // The constructor argument is the number of counted slots, so slot 2 lies outside the first
    // Input and is the last one of the second.
    Input desktop(2), console(3);
    for (Input* in : {&desktop, &console}) {
        in->post(connect(0, 2));
        in->begin_frame(0);
    }
    EXPECT_FALSE(desktop.connected(2));
    EXPECT_TRUE(console.connected(2));
    EXPECT_EQ(console.connected_count(), 1);
}

TEST(PadAxes, DeadZoneBoundaries) {
    struct Case {
        double deadzone, raw, read;
    };
    // The edge belongs to the dead zone: with 0.5, a raw 0.5 reads 0 while 0.5001 reads 0.5001,
    // passed on without rescaling. Raw values beyond the range are held to it, so 1.7 reads 1 and
    // -2 reads -1.
    const Case cases[] = {
        {0, 0.01, 0.01},  {0, -1, -1},       {0.5, 0.5, 0},   {0.5, -0.5, 0},
        {0.5, 0.4999, 0}, {0.5, 0.5001, 0.5001}, {0.45, -0.46, -0.46}, {0.45, 0.44, 0},
        {0, 1.7, 1},      {0.3, -2, -1},
    };
    for (const auto& c : cases) {
        Input in(2);
        in.set_deadzone(0, c.deadzone);
        in.post(connect(0, 0));
        in.post(axis(0, 0, rt::pad::axis_left_h, c.raw));
        in.begin_frame(0);
        EXPECT_DOUBLE_EQ(in.axis(0, rt::pad::axis_left_h), c.read)
            << "dead zone " << c.deadzone << ", raw " << c.raw;
        // The other axis of the stick had no event and must stay centred.
        EXPECT_DOUBLE_EQ(in.axis(0, rt::pad::axis_left_v), 0.0);
    }
}

TEST(PadAxes, UnpluggedPadReadsCentredAndKeepsItsDeadZoneForTheReplug) {
    Input in(2);
    // The dead zone is set while slot 1 is still empty, and it has to outlive both the connect and
    // the unplugging that follow.
    in.set_deadzone(1, 0.5);
    in.post({connect(0, 1), axis(0, 1, rt::pad::axis_right_v, -0.9), connect(1, 1, false),
             connect(2, 1), axis(2, 1, rt::pad::axis_right_v, 0.4)});
    in.begin_frame(0);
    EXPECT_DOUBLE_EQ(in.axis(1, rt::pad::axis_right_v), -0.9);
    in.begin_frame(1);
    // No axis event arrives at frame 1. The unplugging alone brings the reading back from -0.9 to
    // 0.
    EXPECT_DOUBLE_EQ(in.axis(1, rt::pad::axis_right_v), 0.0);
    in.begin_frame(2);
    EXPECT_DOUBLE_EQ(in.axis(1, rt::pad::axis_right_v), 0.0) << "0.4 lies in the kept dead zone";
}

TEST(PadSlotsAssignment, UnplugAndReplugKeepSlots) {
    // Each step plugs (+) or unplugs (-) a device; then the expected device per slot.
    struct Step {
        int device;
        bool plug;
        // Entry s is the device expected in slot s after the step, with -1 for an empty slot.
        std::vector<int> slots;
    };
    // With two slots, a third pad has to wait. Device 13 arrives while 12 and 11 hold both, so
    // nothing changes until 11 leaves and 13 takes slot 1. Device 10 later waits in the same way
    // for slot 0. Pads already seated never move to fill a gap.
    rt::PadSlots slots(2);
    std::vector<rt::PadSlots::Change> changes;
    // A pad that is already known stays where it is when reported again.
    const std::vector<Step> real = {
        {10, true, {10, -1}},  {11, true, {10, 11}}, {10, false, {-1, 11}}, {12, true, {12, 11}},
        {13, true, {12, 11}},  {11, false, {12, 13}}, {10, true, {12, 13}},  {12, false, {10, 13}},
        {13, false, {10, -1}}, {11, true, {10, 11}},  {11, true, {10, 11}},
    };
    // The steps share one PadSlots, so each expectation depends on all the steps before it and
    // their order matters.
    for (std::size_t i = 0; i < real.size(); ++i) {
        if (real[i].plug)
            slots.connect(real[i].device, changes);
        else
            slots.disconnect(real[i].device, changes);
        for (int s = 0; s < 2; ++s)
            EXPECT_EQ(slots.device_in(s), real[i].slots[static_cast<std::size_t>(s)])
                << "step " << i << ", slot " << s;
    }
}

TEST(Keyboard, KeysAndAnyKey) {
    Input in(2);
    auto key = [](long f, rt::Key k, bool down) {
        InputEvent e;
        e.frame = f;
        e.kind = InputKind::key;
        e.key = k;
        e.down = down;
        return e;
    };
    // At frame 2 enter goes up while the unnamed key goes down and up again. That frame must count
    // a key press and yet end with nothing held.
    in.post({key(1, rt::Key::enter, true), key(2, rt::Key::enter, false), key(2, rt::Key::other, true),
             key(2, rt::Key::other, false)});
    in.begin_frame(0);
    EXPECT_FALSE(in.any_key_pressed());
    in.begin_frame(1);
    EXPECT_TRUE(in.key_pressed(rt::Key::enter));
    EXPECT_TRUE(in.any_key_pressed());
    EXPECT_FALSE(in.key_pressed(rt::Key::m));
    in.begin_frame(2);
    EXPECT_TRUE(in.key_released(rt::Key::enter));
    EXPECT_TRUE(in.any_key_pressed()) << "a key with no name of its own still counts";
    EXPECT_FALSE(in.any_key_held());
    in.begin_frame(3);
    // A press lasts one frame: beginning frame 3 with no events due clears it.
    EXPECT_FALSE(in.any_key_pressed());
}

}  // namespace
