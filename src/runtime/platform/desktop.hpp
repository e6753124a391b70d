#pragma once
// The desktop session: the window, pads, keyboard and audio output, and the one SDL event pump
// that feeds them. The header names no SDL type, so the rest of the program never includes SDL.
#include <functional>
#include <memory>
#include <string>

#include "runtime/audio/audio_device.hpp"
#include "runtime/gfx/presenter.hpp"

namespace rt {

class Input;
class Mixer;

class Desktop {
public:
    // What the desktop tells the player as it goes: the pads it found, a pad it cannot use.
    using Notice = std::function<void(const std::string&)>;
    // Opens the window (w x h, made smaller where the desktop has less room) and the devices;
    // nullptr and a reason when there is no display ("no display: ...") or no window.
    static std::unique_ptr<Desktop> open(Input& input, Mixer& mixer, const std::string& user_dir, int w, int h,
                                         const Notice& notice, std::string* error);
    ~Desktop();
    Desktop(const Desktop&) = delete;
    Desktop& operator=(const Desktop&) = delete;

    Presenter& presenter();
    AudioDevice& audio();
    // Hands every waiting event to the window, the pads and keyboard and the audio device.
    // False once the player has closed the window.
    bool pump();

private:
    struct Impl;
    explicit Desktop(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace rt
