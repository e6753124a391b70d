/*
 * Answers HTTP requests from parsed rules, with delays counted in frames. parse turns the script's
 * lines into Rules; get picks one and, unless it is a never rule, queues the answer in pending_
 * with the frame it is due. begin_frame moves due answers to ready_, and take_answers empties
 * that, so an answer comes out only after begin_frame has reached its frame. RecordingNet wraps
 * another service and writes the answers taken from it through recorded_rule, in the form parse
 * reads back.
 */
#include "runtime/io/scripted_net.hpp"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "runtime/core/text.hpp"

namespace rt {

namespace {

bool is_blank(char c) { return c == ' ' || c == '\t'; }

// The next blank-separated field of line, or "" at its end.
std::string_view next_field(std::string_view& line) {
    while (!line.empty() && is_blank(line.front())) line.remove_prefix(1);
    std::size_t n = 0;
    while (n < line.size() && !is_blank(line[n])) ++n;
    std::string_view field = line.substr(0, n);
    line.remove_prefix(n);
    return field;
}

// The whole of s must be a decimal number from lo to hi: "3x" leaves res.ptr short of the end,
// "+3" is refused by from_chars, and an overflowing number sets ec. A missing field comes in empty
// and fails too.
std::optional<long> whole_number(std::string_view s, long lo, long hi) {
    long v = 0;
    auto res = std::from_chars(s.data(), s.data() + s.size(), v);
    if (s.empty() || res.ec != std::errc{} || res.ptr != s.data() + s.size() || v < lo || v > hi)
        return std::nullopt;
    return v;
}

int hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::optional<std::string> unescape(std::string_view s, std::string& why) {
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '\\') {
            out += s[i];
            continue;
        }
        if (++i >= s.size()) {
            why = "a body cannot end in a lone backslash";
            return std::nullopt;
        }
        switch (s[i]) {
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        case 't': out += '\t'; break;
        case '\\': out += '\\'; break;
        case 'x': {
            int hi = i + 1 < s.size() ? hex_digit(s[i + 1]) : -1;
            int lo = i + 2 < s.size() ? hex_digit(s[i + 2]) : -1;
            if (hi < 0 || lo < 0) {
                why = "\\x needs two hex digits";
                return std::nullopt;
            }
            // For \x41 hi is 4 and lo is 1, which makes 65, the letter A; i then skips both digits
            // and the loop's own ++i moves on.
            out += static_cast<char>(hi * 16 + lo);
            i += 2;
            break;
        }
        default:
            why = "unknown escape \\" + input_excerpt(s.substr(i, 1));
            return std::nullopt;
        }
    }
    return out;
}

constexpr long kMaxFrames = 1000000000L;

}  // namespace

std::optional<ScriptedNet> ScriptedNet::parse(std::string_view script, std::string* error) {
    std::vector<Rule> rules;
    int line_no = 0;
    auto fail = [&](const std::string& why) -> std::optional<ScriptedNet> {
        if (error) *error = "line " + std::to_string(line_no) + ": " + why;
        return std::nullopt;
    };
    while (!script.empty()) {
        ++line_no;
        auto end = script.find('\n');
        std::string_view line = script.substr(0, end);
        script.remove_prefix(end == std::string_view::npos ? script.size() : end + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);

        std::string_view rest = line;
        std::string_view prefix = next_field(rest);
        if (prefix.empty() || prefix.front() == '#') continue;

        Rule rule;
        if (prefix == "once") {
            rule.once = true;
            prefix = next_field(rest);
            if (prefix.empty()) return fail("missing URL after 'once'");
        }
        // After once a "*" stays as it is, since such a rule is compared with the whole URL;
        // elsewhere it becomes the empty prefix that every URL starts with.
        rule.prefix = prefix == "*" && !rule.once ? "" : std::string(prefix);
        std::string_view action = next_field(rest);
        if (action == "never") {
            rule.action = Rule::Action::never;
        } else if (action == "fail" || action == "answer") {
            rule.action = action == "fail" ? Rule::Action::fail : Rule::Action::answer;
            std::string_view n = next_field(rest);
            auto frames = whole_number(n, 1, kMaxFrames);
            if (!frames) return fail("the frame count must be a whole number from 1, not '" + input_excerpt(n) + "'");
            rule.frames = *frames;
        } else if (action.empty()) {
            return fail("missing action after the URL prefix (answer, fail or never)");
        } else {
            return fail("unknown action '" + input_excerpt(action) + "' (answer, fail or never)");
        }

        if (rule.action == Rule::Action::answer) {
            std::string_view s = next_field(rest);
            auto status = whole_number(s, 100, 999);
            if (!status) return fail("the HTTP status must be a number from 100 to 999, not '" + input_excerpt(s) + "'");
            rule.status = static_cast<int>(*status);
            // next_field stops on the blank and leaves it in rest. Taking exactly one keeps
            // further blanks as part of the body: two blanks after 200 give a body that starts
            // with one.
            if (!rest.empty()) rest.remove_prefix(1);  // the one blank before the body
            std::string why;
            auto body = unescape(rest, why);
            if (!body) return fail(why);
            rule.body = std::move(*body);
        } else {
            std::string_view extra = next_field(rest);
            if (!extra.empty()) return fail("unexpected '" + input_excerpt(extra) + "' after '" + std::string(action) + "'");
        }
        rules.push_back(std::move(rule));
    }
    return ScriptedNet(std::move(rules));
}

std::optional<ScriptedNet> ScriptedNet::load(const std::string& path, std::string* error) {
    std::error_code ec;
    // A folder opens as an empty stream, which would read as a script that fails every request.
    const bool folder = std::filesystem::is_directory(path, ec);
    std::ifstream in;
    if (!folder) in.open(path, std::ios::binary);
    if (folder || !in) {
        if (error) *error = "cannot read network script " + path + (folder ? ": it is a folder" : "");
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    std::string why;
    auto net = parse(text.str(), &why);
    if (!net && error) *error = path + ": " + why;
    return net;
}

int ScriptedNet::get(const std::string& url) {
    int id = next_id_++;
    requests_.push_back(Request{id, frame_, url});
    const Rule* rule = nullptr;
    for (auto& r : rules_) {
        // An unused recorded rule must match the whole URL and is marked used at once, so two
        // rules for the same URL serve its first and its second request in turn.
        if (r.once && !r.used && r.prefix == url) {
            r.used = true;
            rule = &r;
            break;
        }
    }
    for (std::size_t i = 0; !rule && i < rules_.size(); ++i) {
        const Rule& r = rules_[i];
        // A URL shorter than the prefix compares unequal, and an empty prefix always matches. The
        // loop ends at the first hit, so a narrow prefix must stand above a wider one in the
        // script.
        if (!r.once && url.compare(0, r.prefix.size(), r.prefix) == 0) rule = &r;
    }
    if (rule && rule->action == Rule::Action::never) return id;
    HttpAnswer a;
    a.id = id;
    a.url = url;
    if (rule && rule->action == Rule::Action::answer) {
        a.ok = true;
        a.http_status = rule->status;
        a.body = rule->body;
    }
    // A request made in frame 10 under a rule with N = 3 is due in frame 13; with no rule, its
    // failure is due in frame 11.
    pending_.push_back(Pending{frame_ + (rule ? rule->frames : 1), std::move(a)});
    return id;
}

void ScriptedNet::begin_frame(long frame) {
    frame_ = frame;
    // Answers due in the same frame arrive in the order of their requests.
    std::vector<Pending> later;
    for (auto& p : pending_) {
        // Compared with <= so that an answer still comes out when the frame number jumps past its
        // due frame.
        if (p.due <= frame) ready_.push_back(std::move(p.answer));
        else later.push_back(std::move(p));
    }
    pending_.swap(later);
}

std::vector<HttpAnswer> ScriptedNet::take_answers() {
    std::vector<HttpAnswer> out;
    out.swap(ready_);
    return out;
}

// Forgets answers only: used rules stay used, requests_ keeps its record, and ids go on counting,
// so a later request cannot be mistaken for a dropped one.
void ScriptedNet::drop_pending() {
    pending_.clear();
    ready_.clear();
}

std::string ScriptedNet::recorded_rule(const std::string& url, const HttpAnswer& answer, long frames) {
    // Raised to 1 because parse refuses a frame count of 0, which an answer taken in the frame of
    // its request would give.
    std::string rule = "once " + url + (answer.ok ? " answer " : " fail ") + std::to_string(std::max(1L, frames));
    if (!answer.ok) return rule;
    rule += " " + std::to_string(answer.http_status) + " ";
    static const char* hex = "0123456789abcdef";
    // Read as unsigned so that bytes from 0x80 up give valid indexes into hex; "a#b" becomes
    // a\x23b. Blanks stay as they are, since parse takes the rest of the line whole.
    for (unsigned char c : answer.body) {
        if (c == '\\') rule += "\\\\";
        else if (c == '\n') rule += "\\n";
        else if (c == '\r') rule += "\\r";
        else if (c == '\t') rule += "\\t";
        // Control bytes, bytes past ASCII and '#' (a comment in an input file) as \xHH.
        else if (c < 0x20 || c >= 0x7f || c == '#') { rule += "\\x"; rule += hex[c >> 4]; rule += hex[c & 15]; }
        else rule += static_cast<char>(c);
    }
    return rule;
}

int RecordingNet::get(const std::string& url) {
    const int id = inner_.get(url);
    asked_[id] = Asked{url, frame_};
    return id;
}

// The recorded delay runs to the frame in which the answer is taken, not the one in which it
// became ready: asked in frame 10 and taken in 14, it is written with N = 4.
std::vector<HttpAnswer> RecordingNet::take_answers() {
    std::vector<HttpAnswer> answers = inner_.take_answers();
    for (const HttpAnswer& a : answers) {
        auto it = asked_.find(a.id);
        if (it == asked_.end()) continue;
        // A URL with a blank cannot stand in a rule; replayed, its request stays unanswered.
        if (it->second.url.find_first_of(" \t\r\n") == std::string::npos)
            write_(ScriptedNet::recorded_rule(it->second.url, a, frame_ - it->second.frame));
        asked_.erase(it);
    }
    return answers;
}

// Dropped requests lose their entries here, so no rule is written for them.
void RecordingNet::drop_pending() {
    inner_.drop_pending();
    asked_.clear();
}

void RecordingNet::begin_frame(long frame) {
    frame_ = frame;
    inner_.begin_frame(frame);
}

}  // namespace rt
