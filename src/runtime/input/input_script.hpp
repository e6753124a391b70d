#pragma once
// The text form of input: scripts for tests and bug reports (--input FILE) and recordings of a
// real session (--record FILE). One event per line:
//   <frame> pad<slot> connect|disconnect
//   <frame> pad<slot> <button code> down|up
//   <frame> pad<slot> axis <axis code> <value>
//   <frame> key <NAME> down|up
// Blank lines and text after '#' are ignored. <frame> is the frame number handed to
// Input::begin_frame at whose start the event takes effect; a frame already passed means the next.
// A recording also holds what else the session depended on, so that it replays alone:
//   seed <N>                            the seed of the random source
//   <frame> fps <measured> <achieved>   the frame rates the game sees from that frame on
//   net <rule>                          a network script rule (scripted_net.hpp), the whole line
//                                       after "net " ('#' included)
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/input/input_event.hpp"

namespace rt {

struct FrameRates {
    long frame = 0;
    double measured = 0;  // the rate the game could reach unthrottled
    double achieved = 0;  // the frames shown in the last second
};

struct InputScript {
    std::vector<InputEvent> events;  // in file order
    std::optional<std::uint64_t> seed;
    std::vector<FrameRates> rates;   // in file order
    std::string net;                 // the net lines' rules, one a line
    std::string error;               // empty when the whole text was read
    int error_line = 0;              // 1-based line of the error, 0 when none or file unreadable

    bool ok() const { return error.empty(); }
};

InputScript parse_input_script(std::string_view text);
InputScript load_input_script(const std::string& path);

// Writes applied events as script lines, flushed line by line so that a crash keeps the record.
class InputRecorder {
public:
    InputRecorder() = default;
    ~InputRecorder();
    InputRecorder(const InputRecorder&) = delete;
    InputRecorder& operator=(const InputRecorder&) = delete;

    bool open(const std::string& path);  // false when the file cannot be written
    bool is_open() const { return file_ != nullptr; }
    void write(const InputEvent& e);
    void write_line(std::string_view line);  // any other line of the format
    void close();

private:
    std::FILE* file_ = nullptr;
};

}  // namespace rt
