/*
 * Turns SDL's controller and keyboard events into InputEvents posted to Input. init starts the
 * controller subsystem and loads extra mappings; after that handle_sdl_event drives the work. A
 * pad added or removed changes open_, which holds the SDL handles by instance id, and slots_,
 * which gives pads their slots; post_changes then reports what was put in changes_. Button and
 * axis events are posted only for a pad that has a slot, while keys need none.
 */
#include "runtime/platform/sdl_input.hpp"

#include <algorithm>
#include <filesystem>

namespace rt {

namespace {
// A trigger counts as its button once pressed past half travel.
constexpr Sint16 kTriggerHalf = 16384;
}  // namespace

// -1 marks a button that has no code here, such as the guide button; callers skip it.
int sdl_button_code(int b) {
    switch (b) {
    case SDL_CONTROLLER_BUTTON_A: return pad::face1;
    case SDL_CONTROLLER_BUTTON_B: return pad::face2;
    case SDL_CONTROLLER_BUTTON_X: return pad::face3;
    case SDL_CONTROLLER_BUTTON_Y: return pad::face4;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return pad::shoulder_left;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return pad::shoulder_right;
    case SDL_CONTROLLER_BUTTON_BACK: return pad::select;
    case SDL_CONTROLLER_BUTTON_START: return pad::start;
    case SDL_CONTROLLER_BUTTON_LEFTSTICK: return pad::stick_left;
    case SDL_CONTROLLER_BUTTON_RIGHTSTICK: return pad::stick_right;
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return pad::dpad_up;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return pad::dpad_down;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return pad::dpad_left;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return pad::dpad_right;
    default: return -1;
    }
}

// The two triggers give -1 here: handle_sdl_event catches them first and turns them into buttons.
int sdl_axis_code(int a) {
    switch (a) {
    case SDL_CONTROLLER_AXIS_LEFTX: return pad::axis_left_h;
    case SDL_CONTROLLER_AXIS_LEFTY: return pad::axis_left_v;
    case SDL_CONTROLLER_AXIS_RIGHTX: return pad::axis_right_h;
    case SDL_CONTROLLER_AXIS_RIGHTY: return pad::axis_right_v;
    default: return -1;
    }
}

// Scancodes name positions on the keyboard, not the letters printed there, so the keys stay in
// place whatever the layout. The sums need Key::a to Key::z and Key::num1 to Key::num9 to be
// consecutive; SDL puts 0 after 9, so it has a case of its own. Left and right modifiers become
// one key.
Key sdl_key(SDL_Scancode sc) {
    if (sc >= SDL_SCANCODE_A && sc <= SDL_SCANCODE_Z)
        return static_cast<Key>(static_cast<int>(Key::a) + (sc - SDL_SCANCODE_A));
    if (sc >= SDL_SCANCODE_1 && sc <= SDL_SCANCODE_9)
        return static_cast<Key>(static_cast<int>(Key::num1) + (sc - SDL_SCANCODE_1));
    switch (sc) {
    case SDL_SCANCODE_0: return Key::num0;
    case SDL_SCANCODE_SPACE: return Key::space;
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER: return Key::enter;
    case SDL_SCANCODE_BACKSPACE: return Key::backspace;
    case SDL_SCANCODE_ESCAPE: return Key::escape;
    case SDL_SCANCODE_TAB: return Key::tab;
    case SDL_SCANCODE_UP: return Key::up;
    case SDL_SCANCODE_DOWN: return Key::down;
    case SDL_SCANCODE_LEFT: return Key::left;
    case SDL_SCANCODE_RIGHT: return Key::right;
    case SDL_SCANCODE_LSHIFT:
    case SDL_SCANCODE_RSHIFT: return Key::shift;
    case SDL_SCANCODE_LCTRL:
    case SDL_SCANCODE_RCTRL: return Key::ctrl;
    case SDL_SCANCODE_LALT:
    case SDL_SCANCODE_RALT: return Key::alt;
    default: return Key::other;
    }
}

SdlInput::SdlInput(Input& input, std::string user_data_dir, Notice notice)
    : input_(input), user_data_dir_(std::move(user_data_dir)), notice_(std::move(notice)), slots_(input.pad_slots()) {}

// Controllers are closed while the subsystem is still up, and it is released only if init took it,
// since SDL counts these calls.
SdlInput::~SdlInput() {
    for (auto& [id, o] : open_) SDL_GameControllerClose(o.controller);
    open_.clear();
    if (started_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

bool SdlInput::init() {
    if (started_) return true;
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) return false;
    started_ = true;
    // Loaded before the pads are listed, so that a pad known only from this file already counts as
    // usable.
    if (!user_data_dir_.empty()) {
        std::error_code ec;
        auto db = std::filesystem::path(user_data_dir_) / "gamecontrollerdb.txt";
        // A damaged file only costs its own mappings; SDL's built-in ones stay.
        if (std::filesystem::is_regular_file(db, ec)) SDL_GameControllerAddMappingsFromFile(db.string().c_str());
    }
    // Pads already plugged in arrive as device-added events once the subsystem is up; the player
    // hears about them now.
    if (notice_) {
        std::string found;
        int usable = 0;
        for (int i = 0; i < SDL_NumJoysticks(); ++i) {
            if (!SDL_IsGameController(i)) continue;
            const char* name = SDL_GameControllerNameForIndex(i);
            found += (usable++ ? ", " : "") + std::string(name ? name : "unnamed pad");
        }
        notice_(usable ? "pads: " + found : "pads: none found (a pad plugged in later joins at once)");
        for (int i = 0; i < SDL_NumJoysticks(); ++i) name_unmapped(i);
    }
    return true;
}

void SdlInput::name_unmapped(int device_index) {
    if (!notice_ || SDL_IsGameController(device_index)) return;
    char guid[33];
    SDL_JoystickGetGUIDString(SDL_JoystickGetDeviceGUID(device_index), guid, sizeof guid);
    // One notice per GUID: the start-up listing and the device-added event that follows can both
    // come here for the same pad.
    if (!unmapped_named_.insert(guid).second) return;
    const char* name = SDL_JoystickNameForIndex(device_index);
    const std::string db = user_data_dir_.empty()
                               ? std::string("gamecontrollerdb.txt in the save folder")
                               : (std::filesystem::path(user_data_dir_) / "gamecontrollerdb.txt").string();
    notice_(std::string("pad '") + (name ? name : "unnamed") + "' (" + guid +
            ") has no mapping, so it cannot play; a line for it in " + db + " adds one");
}

void SdlInput::open_device(int device_index) {
    if (!SDL_IsGameController(device_index)) return;
    SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(device_index);
    // A repeated added event for an open pad ends here, so its handle is opened once and closed
    // once.
    if (id < 0 || open_.count(id)) return;
    SDL_GameController* gc = SDL_GameControllerOpen(device_index);
    if (!gc) return;
    // Stored before post_changes runs, which looks the controller up in open_ to read its buttons.
    open_[id].controller = gc;
    slots_.connect(static_cast<int>(id), changes_);
    post_changes();
}

void SdlInput::close_device(SDL_JoystickID id) {
    auto it = open_.find(id);
    if (it == open_.end()) return;
    // The handle is closed and leaves open_ before the slots change, so post_changes cannot find a
    // closed controller.
    SDL_GameControllerClose(it->second.controller);
    open_.erase(it);
    slots_.disconnect(static_cast<int>(id), changes_);
    post_changes();
}

// Posts a pad's connect before its held buttons, so that the slot is known to be in use when they
// arrive. The list is cleared at the end so that the next change starts from an empty one.
void SdlInput::post_changes() {
    for (const auto& c : changes_) {
        InputEvent e;
        e.slot = c.slot;
        e.kind = c.connected ? InputKind::pad_connect : InputKind::pad_disconnect;
        input_.post_live(e);
        if (c.connected) {
            // A pad that was waiting may already be held or tilted: give its state at once.
            auto it = open_.find(static_cast<SDL_JoystickID>(c.device));
            if (it == open_.end()) continue;
            SDL_GameController* gc = it->second.controller;
            for (int b = 0; b < SDL_CONTROLLER_BUTTON_MAX; ++b) {
                int code = sdl_button_code(b);
                if (code < 0 || !SDL_GameControllerGetButton(gc, static_cast<SDL_GameControllerButton>(b)))
                    continue;
                InputEvent be;
                be.kind = InputKind::pad_button;
                be.slot = c.slot;
                be.code = code;
                be.down = true;
                input_.post_live(be);
            }
        }
    }
    changes_.clear();
}

void SdlInput::handle_sdl_event(const SDL_Event& ev) {
    switch (ev.type) {
    // The which field is a device index in an added event but an instance id in a removed one and
    // in button and axis events, so the two kinds of number must not be mixed.
    case SDL_CONTROLLERDEVICEADDED: open_device(ev.cdevice.which); return;
    case SDL_JOYDEVICEADDED: name_unmapped(ev.jdevice.which); return;
    case SDL_CONTROLLERDEVICEREMOVED: close_device(ev.cdevice.which); return;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
        int slot = slots_.slot_of(static_cast<int>(ev.cbutton.which));
        int code = sdl_button_code(ev.cbutton.button);
        // A pad without a slot is ignored here, as is a button without a code.
        if (slot < 0 || code < 0) return;
        InputEvent e;
        e.kind = InputKind::pad_button;
        e.slot = slot;
        e.code = code;
        e.down = ev.type == SDL_CONTROLLERBUTTONDOWN;
        input_.post_live(e);
        return;
    }
    case SDL_CONTROLLERAXISMOTION: {
        auto it = open_.find(ev.caxis.which);
        int slot = slots_.slot_of(static_cast<int>(ev.caxis.which));
        if (it == open_.end() || slot < 0) return;
        InputEvent e;
        e.slot = slot;
        if (ev.caxis.axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT ||
            ev.caxis.axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT) {
            int t = ev.caxis.axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT ? 0 : 1;
            // A trigger reports its travel as a stream of values, of which only a crossing of the
            // threshold is posted: 10000, 20000, 25000, 9000 gives down at 20000 and up at 9000.
            // Exactly 16384 still counts as up.
            bool down = ev.caxis.value > kTriggerHalf;
            if (down == it->second.trigger_down[t]) return;
            it->second.trigger_down[t] = down;
            e.kind = InputKind::pad_button;
            e.code = t == 0 ? pad::trigger_left : pad::trigger_right;
            e.down = down;
        } else {
            int code = sdl_axis_code(ev.caxis.axis);
            if (code < 0) return;
            e.kind = InputKind::pad_axis;
            e.code = code;
            // SDL's range is -32768 to 32767, so a full push one way gives about -1.00003 before
            // the clamp; 16384 gives about 0.5.
            e.value = std::clamp(ev.caxis.value / 32767.0, -1.0, 1.0);
        }
        input_.post_live(e);
        return;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        if (ev.key.repeat) return;  // auto-repeat is not a new press
        InputEvent e;
        e.kind = InputKind::key;
        // A key that sdl_key has no case for is posted as Key::other rather than dropped.
        e.key = sdl_key(ev.key.keysym.scancode);
        e.down = ev.type == SDL_KEYDOWN;
        input_.post_live(e);
        return;
    }
    default: return;
    }
}

}  // namespace rt
