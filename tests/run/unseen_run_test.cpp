// A run played in-process without a renderer keeps step with the same run drawn by the software
// renderer: the draw events draw the same random numbers whether or not anything is drawn, so the
// title's intro with its explosions and a forest level under a pad reach the same state dumps
// frame for frame. What differs by design is left out of the comparison: the handles of the
// pictures (fonts and surfaces) that only a renderer makes.
#include <gtest/gtest.h>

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
};

// Plays `room` from its start for `frames` frames, drawn into a 720 x 352 screen or with no
// renderer at all, under the pad of the long forest runs when `pad`; the moment after every frame.
std::vector<Moment> play(const std::string& room, bool drawn, long frames, bool pad,
                         const std::set<std::string>& shown) {
    zw_pad_rooms::Rig rig;
    rt::Engine* e = rig.e.get();
    std::unique_ptr<rt::DrawingKit> kit;
    if (drawn) {
        kit = std::make_unique<rt::DrawingKit>(rt::data_dir() + "/sprites.json", 720, 352);
        kit->attach(*e);
    }
    rig.start(room, 3);
    std::vector<Moment> out;
    for (long f = 1; f <= frames && !e->ended(); ++f) {
        if (pad) rig.pad(f);
        e->run_frame();
        rt::Random next = e->random;
        // The random source every frame, the whole state now and then and at the end.
        const bool dumped = f % kDumpEvery == 0 || f == frames;
        bool seen = false;
        for (const rt::Instance* i : e->snapshot()) seen = seen || shown.count(i->kind()->name) > 0;
        out.push_back({dumped ? e->dump_state() : nlohmann::json(), next.next01(), seen});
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

TEST(UnseenRun, WithoutARendererARoomReachesTheSameDumpsAsDrawn) {
    const struct Case {
        const char* name;
        const char* room;
        long frames;
        bool pad;
        std::set<std::string> shown;  // a kind whose drawing draws random numbers, which the run must show
    } kCases[] = {
        {"the title's intro past the logo's explosion", "title", 540, false, {"cosmstockexplosion"}},
        {"the first forest level under a pad, to the cat's death flash", "forest1", 720, true, {"voltpugdie"}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        const std::vector<Moment> drawn = play(c.room, true, c.frames, c.pad, c.shown);
        const std::vector<Moment> unseen = play(c.room, false, c.frames, c.pad, c.shown);
        ASSERT_EQ(drawn.size(), unseen.size());
        int shown = 0;
        for (const Moment& m : drawn) shown += m.shown;
        EXPECT_GT(shown, 0) << "the run shows what it is meant to test";
        for (std::size_t f = 0; f < drawn.size(); ++f) {
            if (drawn[f].next_random != unseen[f].next_random) {
                ADD_FAILURE() << "frame " << f + 1 << ": the random sources part" << kinds_in_view(drawn, f);
                break;
            }
            if (drawn[f].dump.is_null()) continue;
            const nlohmann::json a = without_picture_handles(drawn[f].dump);
            const nlohmann::json b = without_picture_handles(unseen[f].dump);
            if (a != b) {
                ADD_FAILURE() << "frame " << f + 1 << ": the dumps part: "
                              << nlohmann::json::diff(a, b).dump().substr(0, 600);
                break;
            }
        }
    }
}

}  // namespace
