#pragma once
// A network that answers from a script instead of the wire, so that runs and tests that use HTTP
// are deterministic: answers arrive on fixed frames, whatever the machine or the network.
//
// The script is a text file, one rule per line; blank lines and lines starting with "#" are
// ignored. Fields are separated by blanks:
//
//   PREFIX answer N STATUS BODY   N frames after the request, a completed answer with the HTTP
//                                 status STATUS (100 to 999) and BODY
//   PREFIX fail N                 N frames after the request, a failed answer (as a refused
//                                 connection or a time-out)
//   PREFIX never                  no answer at all
//   once URL answer|fail ...      a recorded answer (--record): it serves one request whose URL
//                                 is URL exactly, and is then used up; such rules are tried
//                                 first, in the order they stand
//
// PREFIX is compared with the start of the requested URL; "*" matches every URL. The first rule
// that matches decides; a request that no rule matches fails on the next frame, as it would
// offline. N is a whole number of frames, at least 1: a request made during frame F is answered in
// frame F + N, after that frame's alarms. BODY is the rest of the line after the blank that follows
// STATUS, and may be empty; in it \n, \r, \t, \\ and \xHH stand for a line break, a carriage
// return, a tab, a backslash and the byte HH. For example:
//
//   # the connectivity probe succeeds on the third frame
//   https://example.com/ answer 3 200 ok
//   http://scores.test/cgi-bin/GetScores?mode=zpiscore&user=0 answer 2 200 {"0": "ABC:_$100"}
//   http://scores.test/cgi-bin/GetScores fail 5
//   http://scores.test/cgi-bin/SaveScore never
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/core/services.hpp"

namespace rt {

class ScriptedNet final : public HttpService {
public:
    struct Rule {
        enum class Action { answer, fail, never };
        std::string prefix;  // "" matches every URL
        bool once = false;   // a recorded answer: the whole URL, for one request
        bool used = false;
        Action action = Action::fail;
        long frames = 1;
        int status = 0;
        std::string body;
    };
    struct Request {
        int id;
        long frame;  // the frame during which it was made
        std::string url;
    };

    ScriptedNet() = default;  // no rules: every request fails on the next frame
    explicit ScriptedNet(std::vector<Rule> rules) : rules_(std::move(rules)) {}

    // Nothing and a message naming the line ("line 3: ...") when the script is not valid.
    static std::optional<ScriptedNet> parse(std::string_view script, std::string* error);
    // As parse, for a file on disk; a file that cannot be read is an error too.
    static std::optional<ScriptedNet> load(const std::string& path, std::string* error);

    int get(const std::string& url) override;
    std::vector<HttpAnswer> take_answers() override;
    void drop_pending() override;
    // Answers due by this frame become ready to be taken.
    void begin_frame(long frame) override;

    // The rule that gives this answer to a request made `frames` frames before it arrived.
    static std::string recorded_rule(const std::string& url, const HttpAnswer& answer, long frames);

    // Every request made so far, in order: what a test checks the game asked for.
    const std::vector<Request>& requests() const { return requests_; }

private:
    struct Pending {
        long due;
        HttpAnswer answer;
    };

    std::vector<Rule> rules_;
    std::vector<Request> requests_;
    std::vector<Pending> pending_;  // in request order
    std::vector<HttpAnswer> ready_;
    long frame_ = 0;
    int next_id_ = 1;
};

// A network that passes everything on and writes each answer, when the game takes it, as a rule
// that gives the same answer to the same request on the same frame (a `once` rule): what a
// recording keeps of the network.
class RecordingNet final : public HttpService {
public:
    using Rule = std::function<void(const std::string& rule)>;
    RecordingNet(HttpService& inner, Rule write) : inner_(inner), write_(std::move(write)) {}

    int get(const std::string& url) override;
    std::vector<HttpAnswer> take_answers() override;
    void drop_pending() override;
    void begin_frame(long frame) override;

private:
    struct Asked {
        std::string url;
        long frame;
    };
    HttpService& inner_;
    Rule write_;
    std::map<int, Asked> asked_;
    long frame_ = 0;
};

}  // namespace rt
