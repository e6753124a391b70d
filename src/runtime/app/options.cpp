/*
 * Reads the command line into an Options record and supplies the help text. parse_options walks
 * the arguments once, left to right, and stops at the first bad one with a message in error and a
 * false result; by then the options before it are already stored, so the record is of use only
 * after true. Numbers, frame and file pairs and scenario arguments go through the small parsers at
 * the top. Rules that tie two options together are tested after the walk.
 */
#include "runtime/app/options.hpp"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <string>

namespace rt {

namespace {
// The whole text must be a number: "12" passes, while "12x", "+12", " 12" and an empty text fail,
// as does a value too large for long. On failure from_chars leaves out as it was.
bool parse_long(const std::string& s, long& out) {
    const char* b = s.data();
    const char* e = b + s.size();
    auto r = std::from_chars(b, e, out);
    return r.ec == std::errc() && r.ptr == e;
}
bool parse_frame_file(const std::string& s, FrameFile& out) {
    // The first colon parts the two, so the path may hold more of them: "30:a:b.json" gives frame
    // 30 and path "a:b.json". "30:" is refused for its empty path and ":b.json" for its empty
    // number.
    const auto colon = s.find(':');
    if (colon == std::string::npos || colon + 1 >= s.size()) return false;
    long n = 0;
    if (!parse_long(s.substr(0, colon), n) || n < 0) return false;
    out.frame = n;
    out.path = s.substr(colon + 1);
    return true;
}
bool parse_scenario_arg(const std::string& option, const std::string& v, Options& out, std::string& error) {
    // The entry joins the list before it is parsed, so a failed parse leaves an unfinished one
    // behind. The caller gives up on false, which keeps it from being used.
    if (option == "--set") return parse_set(v, out.sets.emplace_back(), error);
    return parse_spawn(v, out.spawns.emplace_back(), error);
}

// parse_options does not read this text, so an option added or changed there needs its line edited
// here by hand.
const char* plain_help() {
    return "usage: zwomp [options]\n"
           "  --headless            run with no window and no audio device, as fast as possible\n"
           "  --frames N            stop after N frames (frames count from 1)\n"
           "  --seed N              seed of the random source (a run is fixed by seed and input)\n"
           "  --fps F               measured frame rate the game sees when headless (default 60)\n"
           "  --start-room NAME     give every global its start-up default, then enter room NAME\n"
           "  --players 1|2         players for --start-room\n"
           "  --save-dir DIR        folder of the save files (default: the user's data folder)\n"
           "  --art-dir DIR         folder of art and sound files that replace the placeholders\n"
           "  --dump-state N:FILE   after frame N write the globals and instances as JSON (repeatable)\n"
           "  --dump-kinds K,K...   the state dumps hold the instances of these kinds only (repeatable)\n"
           "  --screenshot N:FILE   after frame N write the composed screen as PNG (repeatable)\n"
           "  --shots-only          headless: paint only what a --screenshot shows: the screen on its\n"
           "                        frame, pictures kept from frame to frame before it, nothing after\n"
           "                        the last (without one, nothing at all); the game plays and draws\n"
           "                        alike, only faster; a screenshot of a frame that draws over an\n"
           "                        earlier frame's screen fails the run\n"
           "  --unpaced             in a window: no waiting between frames (tests, measurements)\n"
           "  --trace FILE          write trace events as JSON lines\n"
           "  --input FILE          play scripted gamepad and keyboard input\n"
           "  --record FILE         record this session in the --input format: its input, seed, the\n"
           "                        frame rates the game saw and the HTTP answers, so that --input\n"
           "                        FILE alone replays it headless\n"
           "  --net FILE            answer HTTP requests from a script instead of the network\n"
           "  --help                show this text\n";
}
}  // namespace

const char* options_help() {
    // Static, so that the pointer handed out stays valid after the return; the text is put
    // together once, on the first call.
    static const std::string text = std::string(plain_help()) + scenario_help();
    return text.c_str();
}

bool parse_options(int argc, const char* const* argv, Options& out, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // Takes the next argument as the value and moves i past it, so the loop does not read it
        // as an option. It is taken whatever it looks like: in "--trace --headless" the file name
        // is "--headless". Only a missing argument is an error here.
        auto value = [&](std::string& v) {
            if (i + 1 >= argc) { error = "option " + a + " needs a value"; return false; }
            v = argv[++i];
            return true;
        };
        std::string v;
        if (a == "--headless") out.headless = true;
        else if (a == "--shots-only") out.shots_only = true;
        else if (a == "--unpaced") out.unpaced = true;
        else if (a == "--help" || a == "-h") out.help = true;
        else if (a == "--frames") {
            if (!value(v)) return false;
            if (!parse_long(v, out.frames) || out.frames < 0) { error = "--frames wants a whole number >= 0, not '" + v + "'"; return false; }
        } else if (a == "--seed") {
            if (!value(v)) return false;
            long s = 0;
            // The seed is read as a long before the conversion, so the largest one accepted is the
            // largest long, not the largest unsigned long long.
            if (!parse_long(v, s) || s < 0) { error = "--seed wants a whole number >= 0, not '" + v + "'"; return false; }
            out.seed = static_cast<unsigned long long>(s);
        } else if (a == "--fps") {
            if (!value(v)) return false;
            char* end = nullptr;
            out.fps = std::strtod(v.c_str(), &end);
            // Refuses text with no number at its start, text with something after the number, and
            // values not above 0. The negated comparison also catches NaN, which "out.fps <= 0"
            // would let through.
            if (end == v.c_str() || *end || !(out.fps > 0)) { error = "--fps wants a number above 0, not '" + v + "'"; return false; }
            // Noted apart from the value, so that a rate asked for can be told from a default of
            // the same size.
            out.fps_given = true;
        } else if (a == "--start-room") {
            if (!value(out.start_room)) return false;
        } else if (a == "--players") {
            if (!value(v)) return false;
            if (v != "1" && v != "2") { error = "--players wants 1 or 2, not '" + v + "'"; return false; }
            out.players = v == "1" ? 1 : 2;
            out.players_given = true;
        } else if (a == "--save-dir") {
            if (!value(out.save_dir)) return false;
        } else if (a == "--art-dir") {
            if (!value(out.art_dir)) return false;
        } else if (a == "--dump-state" || a == "--screenshot") {
            if (!value(v)) return false;
            FrameFile f;
            // The pair is parsed into a local first, so a bad one adds nothing to either list.
            if (!parse_frame_file(v, f)) { error = a + " wants N:FILE, not '" + v + "'"; return false; }
            (a == "--dump-state" ? out.dumps : out.screenshots).push_back(f);
        } else if (a == "--dump-kinds") {
            if (!value(v)) return false;
            for (std::size_t from = 0;;) {
                // With no comma left, min turns npos into the text's length, so the last name
                // takes the same path as the others. For "block,goal" the first round cuts at 5
                // and goes on from 6; the second finds no comma, takes "goal" up to 10 and stops.
                const std::size_t comma = std::min(v.find(',', from), v.size());
                const std::string name = v.substr(from, comma - from);
                // Catches an empty value, a doubled comma and a trailing one: after "goal," the
                // next name starts at the end of the text and is empty.
                if (name.empty()) { error = "--dump-kinds wants kind names parted by commas, not '" + v + "'"; return false; }
                out.dump_kinds.insert(name);
                if (comma == v.size()) break;
                from = comma + 1;
            }
        } else if (a == "--trace") {
            if (!value(out.trace)) return false;
        } else if (a == "--input") {
            if (!value(out.input)) return false;
        } else if (a == "--record") {
            if (!value(out.record)) return false;
        } else if (a == "--net") {
            if (!value(out.net)) return false;
        } else if (a == "--set" || a == "--spawn") {
            if (!value(v)) return false;
            // parse_scenario_arg treats whatever is not "--set" as a spawn, so only these two
            // options may reach it.
            if (!parse_scenario_arg(a, v, out, error)) return false;
        } else {
            error = "unknown option '" + a + "' (see --help)";
            return false;
        }
    }
    // Tested after the loop so that the order of the options does not matter: "--shots-only
    // --headless" is as good as the reverse.
    if (out.shots_only && !out.headless) {
        error = "--shots-only goes with --headless";
        return false;
    }
    // players_given is needed here because the player count alone does not show whether the option
    // was used.
    if (out.players_given && out.start_room.empty()) {
        error = "--players goes with --start-room";
        return false;
    }
    return true;
}

}  // namespace rt
