// The cats stand out on the ground: in the forest levels, after the go-live, with one player and
// two, a cat standing on ground shows at least half of its own picture in the world picture; the
// ground, its grass and the platforms in front of it do not swallow it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <unistd.h>

#include "drawn_game_fixture.hpp"
#include "levels/terrain/block.hpp"
#include "players/catbody.hpp"
#include "runtime/collision/space.hpp"
#include "runtime/gfx/renderer.hpp"
#include "startup/game.hpp"
#include "view/guicontrol.hpp"

namespace {

namespace fs = std::filesystem;

const char* const kBodies[2][4] = {{"voltpug", "voltpugidle", "voltpugwalk", "voltpugjumpland"},
                                   {"roadkillcat", "roadkillcatidle", "roadkillcatwalk", "roadkillcatjumpland"}};

// The shipped sprite table with the cats' body pictures made clear, in a file of its own. The
// sizes stay, so the game plays exactly as with the shipped table; only the bodies are not drawn.
struct TableWithoutBodies {
    fs::path path;
    explicit TableWithoutBodies(int players) {
        std::ifstream in(rt::data_dir() + "/sprites.json");
        nlohmann::json doc = nlohmann::json::parse(in);
        std::set<std::string> bodies;
        for (int p = 0; p < players; ++p) bodies.insert(std::begin(kBodies[p]), std::end(kBodies[p]));
        for (auto& row : doc["sprites"])
            if (bodies.count(row["name"].get<std::string>())) row["look"]["role"] = "hidden";
        path = fs::temp_directory_path() / ("zwomp-cats-" + std::to_string(::getpid()) + ".json");
        std::ofstream(path) << doc.dump();
    }
    ~TableWithoutBodies() {
        std::error_code ec;
        fs::remove(path, ec);
    }
};

std::vector<zw::catbody*> cats(rt::Engine& e) {
    std::vector<zw::catbody*> out;
    for (zw::catbody* c : e.all<zw::voltpug>()) out.push_back(c);
    for (zw::catbody* c : e.all<zw::roadkillcat>()) out.push_back(c);
    return out;
}

bool standing(const rt::Engine& e, const zw::catbody& c) {
    return c.vspeed() == 0 && c.angle == 0 && c.ys == 1 &&
           e.space().place_meeting(c, c.x, c.y + 1, rt::kind_of<zw::block>());
}

// What one run shows: the world picture once every cat has stood on ground for a few frames,
// and each cat's body frame at that moment.
struct Shot {
    rt::Image world;
    long frame = -1;
    struct Body {
        int sprite = -1;
        double image = 0;
        double x = 0, y = 0;  // in the world picture
    } body[2];
    int own[2] = {0, 0};
};

// Moves the cat onto the ground under x: the first place, going down from the view's top, where
// the cat is free and a block lies a pixel below it.
void stand_on_ground(rt::Engine& e, zw::catbody& c, double x) {
    const rt::Kind* blocks = rt::kind_of<zw::block>();
    for (double y = e.view.y + 8; y < e.view.y + e.view.h; y += 1)
        if (!e.space().place_meeting(c, x, y, blocks) && e.space().place_meeting(c, x, y + 1, blocks)) {
            c.x = x;
            c.y = y;
            e.space().refresh(c);
            return;
        }
}

// Plays the room with the given table, the same run every time (the same seed, no input): once
// the cats have landed, the fixture stands them on the ground apart from each other, left and
// right of the view's middle, and after a few frames takes the world picture.
Shot play(const std::string& room, int players, const std::string& table) {
    zw_test::DrawnGame d("* never\n", table);
    // The world picture is a surface: the screen, which nothing here looks at, is left unpainted.
    d.renderer.set_paint(rt::Renderer::Paint::surfaces);
    rt::Engine& e = *d.game.engine;
    rt::Options opt;
    opt.players = players;
    opt.start_room = room;
    zw::game_setup().before_start_room(e, opt);
    d.game.start(room);
    Shot s;
    int settled = 0;
    for (int i = 0; i < 900 && !e.ended() && settled < 5; ++i) {
        d.game.run(1);
        int up = 0;
        for (zw::catbody* c : cats(e)) up += standing(e, *c);
        settled = up == players ? settled + 1 : 0;
    }
    if (settled < 5) return s;
    for (zw::catbody* c : cats(e)) stand_on_ground(e, *c, e.view.x + e.view.w / 2 + (c->player == 0 ? -40 : 40));
    d.game.run(6);
    s.frame = e.frame();
    for (zw::catbody* c : cats(e)) {
        if (!standing(e, *c)) return Shot{};
        s.body[c->player] = {c->sprite_index, c->image_index, c->x - e.view.x, c->y - e.view.y};
        const rt::Image* f = d.bank.frame(c->sprite_index, c->image_index);
        for (rt::Pixel p : f ? f->pixels : std::vector<rt::Pixel>()) s.own[c->player] += rt::pixel_alpha(p) > 0;
    }
    const zw::guicontrol* cam = e.first<zw::guicontrol>();
    if (cam && d.renderer.surface_image(cam->vsurf)) s.world = *d.renderer.surface_image(cam->vsurf);
    return s;
}

// The pixels that differ within `reach` of (x, y): the cats stand 80 apart, so each one's square
// holds only its own picture.
int differing(const rt::Image& a, const rt::Image& b, double x, double y, int reach = 32) {
    if (a.width != b.width || a.height != b.height) return -1;
    int n = 0;
    for (int py = std::max(0, static_cast<int>(y) - reach); py < std::min(a.height, static_cast<int>(y) + reach); ++py)
        for (int px = std::max(0, static_cast<int>(x) - reach); px < std::min(a.width, static_cast<int>(x) + reach); ++px) {
            const std::size_t i = static_cast<std::size_t>(py) * static_cast<std::size_t>(a.width) + static_cast<std::size_t>(px);
            n += a.pixels[i] != b.pixels[i];
        }
    return n;
}

struct Case {
    const char* room;
    int players;
};

TEST(CatsOnTheGround, EachCatStandingOnForestGroundShowsAtLeastHalfOfItself) {
    for (const Case& c : {Case{"forest1", 1}, Case{"forest1", 2}, Case{"forest2", 1}, Case{"forest2", 2}}) {
        SCOPED_TRACE(std::string(c.room) + " with " + std::to_string(c.players) + " player(s)");
        const Shot seen = play(c.room, c.players, "");
        ASSERT_GE(seen.frame, 0) << "the cats never stood on ground";
        ASSERT_FALSE(seen.world.empty());
        const TableWithoutBodies table(c.players);
        const Shot hidden = play(c.room, c.players, table.path.string());
        ASSERT_EQ(hidden.frame, seen.frame);
        for (int player = 0; player < c.players; ++player) {
            ASSERT_GT(seen.own[player], 100) << "player " << player + 1 << " has a body to see";
            const Shot::Body& b = seen.body[player];
            EXPECT_EQ(hidden.body[player].sprite, b.sprite) << "the same run";
            EXPECT_EQ(hidden.body[player].x, b.x);
            const int shown = differing(seen.world, hidden.world, b.x, b.y);
            EXPECT_GE(2 * shown, seen.own[player])
                << "player " << player + 1 << " shows " << shown << " of " << seen.own[player] << " pixels";
        }
    }
}

}  // namespace
