#pragma once
// SDL game controllers and keyboard turned into queued input events. It never pumps SDL events
// itself: the one event pump hands each event to handle_sdl_event.
#include <SDL.h>

#include <array>
#include <functional>
#include <set>
#include <string>
#include <unordered_map>

#include "runtime/input/input.hpp"
#include "runtime/input/pad_slots.hpp"

namespace rt {

class SdlInput {
public:
    using Notice = std::function<void(const std::string&)>;
    // `user_data_dir` may hold a gamecontrollerdb.txt with extra mappings; "" for none. `notice`
    // (may be empty) hears which pads were found at start and, once each, pads SDL cannot map.
    SdlInput(Input& input, std::string user_data_dir, Notice notice = {});
    ~SdlInput();
    SdlInput(const SdlInput&) = delete;
    SdlInput& operator=(const SdlInput&) = delete;

    // Starts SDL's controller subsystem and loads mappings; false when SDL refuses, in which
    // case the keyboard still works through the window's events and no pad ever connects.
    bool init();
    void handle_sdl_event(const SDL_Event& ev);

private:
    struct Open {
        SDL_GameController* controller = nullptr;
        bool trigger_down[2] = {false, false};
    };

    void open_device(int device_index);
    void name_unmapped(int device_index);
    void close_device(SDL_JoystickID id);
    void post_changes();

    Input& input_;
    std::string user_data_dir_;
    Notice notice_;
    std::set<std::string> unmapped_named_;  // by GUID, so a pad is named once however often it is plugged
    bool started_ = false;
    PadSlots slots_;
    std::unordered_map<SDL_JoystickID, Open> open_;
    std::vector<PadSlots::Change> changes_;
};

// Maps used by the event handling; exposed for the tests of the platform layer.
int sdl_button_code(int sdl_button);  // -1 for buttons the game has no code for
int sdl_axis_code(int sdl_axis);      // -1 for the triggers, which read as buttons
Key sdl_key(SDL_Scancode scancode);

}  // namespace rt
