/*
 * Turns the text form of input into events and back. The parser cuts the text into lines, deals
 * with net, seed and fps lines itself and hands the rest to parse_event, so one InputScript
 * gathers them all. The first line that fits no form ends the parse with an error and an empty
 * event list. The recorder goes the other way, formatting an event as one line and flushing it to
 * a file. Both directions use the same key name table.
 */
#include "runtime/input/input_script.hpp"

#include <array>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "runtime/core/text.hpp"

namespace rt {

namespace {

// Indexed by the numeric value of Key, because the lookups below cast between index and enum. An
// entry out of order would exchange keys in scripts. Names stay upper case, since key_from_name
// folds only the text it is given.
constexpr std::array<std::string_view, kKeyCount> kKeyNames = {
    "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O", "P", "Q", "R",
    "S", "T", "U", "V", "W", "X", "Y", "Z",
    "0", "1", "2", "3", "4", "5", "6", "7", "8", "9",
    "SPACE", "ENTER", "BACKSPACE", "ESCAPE", "TAB", "UP", "DOWN", "LEFT", "RIGHT", "SHIFT", "CTRL",
    "ALT", "OTHER"};

// The words are views into the line, so its text must outlive them. A carriage return counts as a
// blank, which lets files with CRLF line ends parse the same way.
std::vector<std::string_view> split_words(std::string_view line) {
    std::vector<std::string_view> words;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
        std::size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
        if (i > start) words.push_back(line.substr(start, i - start));
    }
    return words;
}

// The whole word must be a number: "12x" and "" fail, and so does "+5", as from_chars takes no
// plus sign. A value too large for T fails too. After "12x", out already holds 12, so use it only
// when the result is true.
template <typename T>
bool parse_int(std::string_view s, T& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}

bool parse_real(std::string_view s, double& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    // from_chars also accepts "inf" and "nan", so the finite check is what keeps them out.
    return ec == std::errc() && p == s.data() + s.size() && std::isfinite(out);
}

// Exact lower case only, unlike key names. The comma expressions assign the flag and then return
// true.
bool parse_updown(std::string_view s, bool& down) {
    if (s == "down") return down = true, true;
    if (s == "up") return down = false, true;
    return false;
}

// Reads one non-blank, comment-free line; false when it is not an event.
bool parse_event(const std::vector<std::string_view>& w, InputEvent& e) {
    // The count is tested first, so the first three words can be indexed below. On a false result
    // e may be partly filled and must be dropped.
    if (w.size() < 3 || !parse_int(w[0], e.frame) || e.frame < 0) return false;
    if (w[1] == "key") {
        auto key = key_from_name(w[2]);
        if (w.size() != 4 || !key || !parse_updown(w[3], e.down)) return false;
        e.kind = InputKind::key;
        e.key = *key;
        return true;
    }
    // "pad3" gives slot 3, while a bare "pad" leaves an empty number that parse_int refuses. The
    // prefix test comes first, so substr(3) stays inside the word.
    if (w[1].substr(0, 3) != "pad" || !parse_int(w[1].substr(3), e.slot) || e.slot < 0 ||
        e.slot >= kMaxPadSlots)
        return false;
    if (w.size() == 3 && w[2] == "connect") return e.kind = InputKind::pad_connect, true;
    if (w.size() == 3 && w[2] == "disconnect") return e.kind = InputKind::pad_disconnect, true;
    if (w.size() == 5 && w[2] == "axis") {
        e.kind = InputKind::pad_axis;
        return parse_int(w[3], e.code) && pad::is_axis(e.code) && parse_real(w[4], e.value) &&
               e.value >= -1 && e.value <= 1;
    }
    // An axis line that lacks its value also has four words and lands here; it fails because
    // "axis" is not a number.
    if (w.size() == 4) {
        e.kind = InputKind::pad_button;
        return parse_int(w[2], e.code) && pad::is_button(e.code) && parse_updown(w[3], e.down);
    }
    return false;
}

}  // namespace

std::string_view key_name(Key key) {
    // A negative value becomes a huge unsigned one, so the single comparison below catches both
    // ends of the range.
    auto k = static_cast<std::size_t>(key);
    return k < kKeyNames.size() ? kKeyNames[k] : "OTHER";
}

std::optional<Key> key_from_name(std::string_view name) {
    for (std::size_t k = 0; k < kKeyNames.size(); ++k) {
        std::string_view n = kKeyNames[k];
        // Equal lengths are what make name[i] valid in the loop below.
        if (n.size() != name.size()) continue;
        bool same = true;
        for (std::size_t i = 0; i < n.size() && same; ++i) {
            char c = name[i];
            if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
            same = c == n[i];
        }
        if (same) return static_cast<Key>(k);
    }
    return std::nullopt;
}

std::string format_input_event(const InputEvent& e) {
    std::string s = std::to_string(e.frame) + " ";
    std::string pad = "pad" + std::to_string(e.slot);
    switch (e.kind) {
    case InputKind::pad_connect: return s + pad + " connect";
    case InputKind::pad_disconnect: return s + pad + " disconnect";
    case InputKind::pad_button:
        return s + pad + " " + std::to_string(e.code) + (e.down ? " down" : " up");
    case InputKind::pad_axis: {
        // Shortest text that reads back to the same double, so a replay is bit-exact.
        char buf[64];
        auto [p, ec] = std::to_chars(buf, buf + sizeof buf, e.value);
        // to_chars writes no terminating zero, so the string is built from the end pointer it
        // returns.
        std::string v = ec == std::errc() ? std::string(buf, p) : "0";
        return s + pad + " axis " + std::to_string(e.code) + " " + v;
    }
    case InputKind::key:
        return s + "key " + std::string(key_name(e.key)) + (e.down ? " down" : " up");
    }
    return s;
}

InputScript parse_input_script(std::string_view text) {
    InputScript script;
    int line_no = 0;
    std::size_t pos = 0;
    // With "<=", the empty piece after a final newline is read as one more blank line, and empty
    // text gives an empty script without error. The step past the end then stops the loop.
    while (pos <= text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        ++line_no;
        // Tested before comments are cut, because a rule may contain '#'. The prefix must start in
        // the first column: an indented net line is refused as an event.
        if (line.substr(0, 4) == "net ") {
            std::string_view rule = line.substr(4);
            if (!rule.empty() && rule.back() == '\r') rule.remove_suffix(1);
            script.net.append(rule).push_back('\n');
            continue;
        }
        std::string_view body = line.substr(0, line.find('#'));
        auto words = split_words(body);
        if (words.empty()) continue;
        if (words.size() == 2 && words[0] == "seed") {
            std::uint64_t seed = 0;
            // A bad number, such as "seed -1", falls through to parse_event, which refuses two
            // words and so reports the line. When several seeds are given, the last one stays.
            if (parse_int(words[1], seed)) {
                script.seed = seed;
                continue;
            }
        }
        if (words.size() == 4 && words[1] == "fps") {
            FrameRates r;
            if (parse_int(words[0], r.frame) && r.frame >= 0 && parse_real(words[2], r.measured) &&
                parse_real(words[3], r.achieved) && r.measured > 0 && r.achieved >= 0) {
                script.rates.push_back(r);
                continue;
            }
        }
        InputEvent e;
        if (!parse_event(words, e)) {
            if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
            script.error = "line " + std::to_string(line_no) + ": not an input event: \"" + input_excerpt(line) + "\"";
            script.error_line = line_no;
            // Only the events are dropped; seed, rates and net keep what came before the bad line,
            // so check ok() first.
            script.events.clear();
            return script;
        }
        script.events.push_back(e);
    }
    return script;
}

InputScript load_input_script(const std::string& path) {
    std::error_code ec;
    // A folder opens as an empty stream, which would read as a script with no events.
    const bool folder = std::filesystem::is_directory(path, ec);
    std::ifstream in;
    if (!folder) in.open(path, std::ios::binary);
    if (folder || !in) {
        InputScript s;
        s.error = "cannot read input script " + path + (folder ? ": it is a folder" : "");
        return s;
    }
    std::stringstream ss;
    // An empty file inserts nothing and sets only the fail bit of ss; str() still returns empty
    // text.
    ss << in.rdbuf();
    InputScript s = parse_input_script(ss.str());
    if (!s.ok()) s.error = path + ": " + s.error;
    return s;
}

InputRecorder::~InputRecorder() { close(); }

bool InputRecorder::open(const std::string& path) {
    close();
    file_ = std::fopen(path.c_str(), "wb");
    if (!file_) return false;
    // Both heading lines start with '#', so the parser skips them on replay.
    std::fputs("# recorded session: <frame> pad<slot> ... | <frame> key <NAME> down|up | seed <N> |\n"
               "# <frame> fps <measured> <achieved> | net <network script rule>\n", file_);
    std::fflush(file_);
    return true;
}

void InputRecorder::write(const InputEvent& e) {
    if (!file_) return;
    std::string line = format_input_event(e);
    line += '\n';
    std::fputs(line.c_str(), file_);
    std::fflush(file_);
}

void InputRecorder::write_line(std::string_view line) {
    if (!file_) return;
    // A view need not end in a zero byte, so the length is passed explicitly.
    std::fwrite(line.data(), 1, line.size(), file_);
    std::fputc('\n', file_);
    std::fflush(file_);
}

void InputRecorder::close() {
    if (file_) std::fclose(file_);
    file_ = nullptr;
}

}  // namespace rt
