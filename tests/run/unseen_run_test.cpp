// A run played in-process without a renderer keeps step with the same run drawn by the software
// renderer: the draw events draw the same random numbers whether or not anything is drawn, so the
// title's intro with its explosions and a forest level under a pad reach the same state dumps
// frame for frame. What differs by design is left out of the comparison: the handles of the
// pictures (fonts and surfaces) that only a renderer makes. A run that paints only what its
// screenshots show keeps step with it too, and its screenshots are the whole run's.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "pad_rooms.hpp"
#include "runtime/gfx/drawing_kit.hpp"

namespace {

constexpr long kDumpEvery = 60;

// The next number the random source would give after a frame, and the frame's state on some frames.
struct Moment {
    nlohmann::json dump;
    double next_random = 0;
    bool shown = false;  // an instance of the kinds the case is about is in the room
    std::uint64_t screen = 0;  // the screen's pixels, on the frames of screenshots
    bool exact = false;        // the renderer holds its screen for what painting all would show
};

// How a run is drawn: with no renderer; painted whole; painted only for its screenshots (the
// screen on their frames, the surfaces until the last, nothing after); or, as a fault the check
// must catch, nothing painted before a screenshot.
enum class Drawn { not_at_all, whole, for_shots, not_before_shots };

rt::Renderer::Paint paint_at(Drawn how, long frame, const std::set<long>& shots) {
    using P = rt::Renderer::Paint;
    if (how == Drawn::whole || shots.count(frame)) return P::all;
    const bool later = !shots.empty() && *shots.rbegin() > frame;
    if (how == Drawn::not_before_shots) return later ? P::none : P::all;
    return later ? P::surfaces : P::none;
}

// Plays `room` from its start for `frames` frames, drawn into a 720 x 352 screen as `how` says,
// under the pad of the long forest runs when `pad`; the moment after every frame.
std::vector<Moment> play(const std::string& room, Drawn how, long frames, bool pad,
                         const std::set<std::string>& shown, const std::set<long>& shots) {
    zw_pad_rooms::Rig rig;
    rt::Engine* e = rig.e.get();
    std::unique_ptr<rt::DrawingKit> kit;
    if (how != Drawn::not_at_all) {
        kit = std::make_unique<rt::DrawingKit>(rt::data_dir() + "/sprites.json", 720, 352);
        kit->attach(*e);
    }
    rig.start(room, 3);
    std::vector<Moment> out;
    for (long f = 1; f <= frames && !e->ended(); ++f) {
        if (pad) rig.pad(f);
        if (kit) kit->renderer.set_paint(paint_at(how, f, shots));
        e->run_frame();
        rt::Random next = e->random;
        // The random source every frame, the whole state now and then and at the end.
        const bool dumped = f % kDumpEvery == 0 || f == frames || shots.count(f) > 0;
        bool seen = false;
        for (const rt::Instance* i : e->snapshot()) seen = seen || shown.count(i->kind()->name) > 0;
        out.push_back({dumped ? e->dump_state() : nlohmann::json(), next.next01(), seen});
        if (kit && shots.count(f)) {
            out.back().screen = rt::image_hash(kit->renderer.screen());
            out.back().exact = kit->renderer.screen_exact();
        }
    }
    if (kit) kit->detach(*e);
    return out;
}

// The handles of pictures that only a renderer makes: a font's id, a surface's id, a picture made
// of a surface.
bool picture_handle(const std::string& key) {
    static const std::set<std::string> kFonts = {"font1", "font2", "shopfont", "amofont", "nofont"};
    static const std::set<std::string> kPictures = {"vor", "box", "zwomp", "trail_image"};
    return kFonts.count(key) > 0 || kPictures.count(key) > 0 || key.find("surf") != std::string::npos;
}

nlohmann::json without_picture_handles(const nlohmann::json& j) {
    if (j.is_object()) {
        // A cat's after-image shows a picture the renderer makes of the cat.
        const bool after_image = j.contains("kind") && j["kind"] == "motiontrailparticle";
        nlohmann::json out = nlohmann::json::object();
        for (auto it = j.begin(); it != j.end(); ++it)
            if (!picture_handle(it.key()) && !(after_image && it.key() == "sprite_index"))
                out[it.key()] = without_picture_handles(it.value());
        return out;
    }
    if (j.is_array()) {
        nlohmann::json out = nlohmann::json::array();
        for (const auto& v : j) out.push_back(without_picture_handles(v));
        return out;
    }
    return j;
}


// The kinds in the last dump up to frame `f`, for a report that says where to look.
std::string kinds_in_view(const std::vector<Moment>& run, std::size_t f) {
    for (std::size_t k = f + 1; k-- > 0;) {
        if (run[k].dump.is_null()) continue;
        std::set<std::string> kinds;
        for (const auto& i : run[k].dump["instances"]) kinds.insert(i["kind"].get<std::string>());
        std::string out = "; the kinds of frame " + std::to_string(k + 1) + ":";
        for (const std::string& n : kinds) out += " " + n;
        return out;
    }
    return "";
}

struct Case {
    const char* name;
    const char* room;
    long frames;
    bool pad;
    std::set<std::string> shown;  // a kind whose drawing draws random numbers, which the run must show
    std::set<long> shots;         // frames whose screen is looked at: the level live, the screen cleared
    long kept = 0;  // a shot's frame between two repaints of the ground's cache (0: none)
};

const Case kCases[] = {
    {"the title's intro past the logo's explosion", "title", 540, false, {"cosmstockexplosion"}, {300, 420}},
    {"the first forest level under a pad, to the cat's death flash", "forest1", 720, true, {"voltpugdie"}, {400, 403, 520}, 403},
};

// The whole run painted, played once for both tests below.
const std::vector<Moment>& painted_whole(const Case& c) {
    static std::map<std::string, std::vector<Moment>> runs;
    auto it = runs.find(c.room);
    if (it == runs.end()) it = runs.emplace(c.room, play(c.room, Drawn::whole, c.frames, c.pad, c.shown, c.shots)).first;
    return it->second;
}

// The first frame where `b` parts from `a`: its random source, or its dump (seen through `dump`).
template <class Dump>
void expect_in_step(const std::vector<Moment>& a, const std::vector<Moment>& b, Dump dump) {
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t f = 0; f < a.size(); ++f) {
        if (a[f].next_random != b[f].next_random) {
            ADD_FAILURE() << "frame " << f + 1 << ": the random sources part" << kinds_in_view(a, f);
            return;
        }
        if (a[f].dump.is_null() || b[f].dump.is_null()) continue;
        const nlohmann::json x = dump(a[f].dump), y = dump(b[f].dump);
        if (x != y) {
            ADD_FAILURE() << "frame " << f + 1 << ": the dumps part: " << nlohmann::json::diff(x, y).dump().substr(0, 600);
            return;
        }
    }
}

TEST(UnseenRun, WithoutARendererARoomReachesTheSameDumpsAsDrawn) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        const std::vector<Moment>& drawn = painted_whole(c);
        const std::vector<Moment> unseen = play(c.room, Drawn::not_at_all, c.frames, c.pad, c.shown, {});
        int shown = 0;
        for (const Moment& m : drawn) shown += m.shown;
        EXPECT_GT(shown, 0) << "the run shows what it is meant to test";
        expect_in_step(drawn, unseen, without_picture_handles);
    }
}

TEST(UnseenRun, PaintedOnlyForItsScreenshotsARoomKeepsStepAndShowsTheSameScreens) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        const std::vector<Moment>& whole = painted_whole(c);
        const std::vector<Moment> lean = play(c.room, Drawn::for_shots, c.frames, c.pad, c.shown, c.shots);
        expect_in_step(whole, lean, [](const nlohmann::json& j) { return j; });
        ASSERT_EQ(whole.size(), lean.size());
        for (long f : c.shots) {
            const Moment &w = whole[static_cast<std::size_t>(f - 1)], &l = lean[static_cast<std::size_t>(f - 1)];
            EXPECT_TRUE(l.exact) << "frame " << f << " clears its screen before drawing";
            EXPECT_EQ(l.screen, w.screen) << "the screenshot of frame " << f;
        }
        // Surfaces keep what is drawn into them (the ground's cache, repainted now and then): a
        // run that left them unpainted shows another screen, and the renderer knows it.
        if (c.kept == 0) continue;
        const std::vector<Moment> faulty = play(c.room, Drawn::not_before_shots, c.kept, c.pad, c.shown, {c.kept});
        ASSERT_EQ(faulty.size(), static_cast<std::size_t>(c.kept));
        EXPECT_FALSE(faulty.back().exact);
        EXPECT_NE(faulty.back().screen, whole[static_cast<std::size_t>(c.kept - 1)].screen) << "frame " << c.kept;
    }
}

}  // namespace
