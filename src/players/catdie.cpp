/*
 * Plays out a cat's death, from the life it costs to what becomes of the room. On creation the
 * lives left decide between a respawn capsule, the end of the run, or nothing while a partner
 * still has lives. The capsule's aim comes from the view, the partner and, in the tutorial, the
 * stations. When the explosion's animation ends, the vortex's position decides whether the level
 * restarts or the run ends, and the object is destroyed either way.
 */
#include "players/catdie.hpp"

#include <algorithm>

#include "game/by_name.hpp"
#include "game/globals.hpp"
#include "game/pending_kinds.hpp"
#include "game/room_traits.hpp"
#include "levels/vortex.hpp"
#include "players/cats.hpp"
#include "run/cosmetic.hpp"
#include "run/gamecontrol.hpp"
#include "run/glitchcontrol.hpp"
#include "runtime/collision/space.hpp"
#include "runtime/core/mathx.hpp"

namespace zw {

namespace {

constexpr double kNormalViewWidth = 360;
constexpr double kRespawnHeight = 0.75;  // of the view, from its top, without a partner
constexpr double kFromAboveReach = 88;   // half a normal view's height
constexpr int kSoundPriority = 99;

void end_the_run(rt::Engine& e) {
    if (rt::Instance* gc = first_for<gamecontrol>(e)) gc->alarm[gamecontrol::kGameOver] = catdie::kRunEndFrames;
}

double station_x(const rt::Engine& e, double x, double y) {
    const rt::Kind* extra = kind_named(e, pending::tutstextralife);
    std::vector<RespawnStation> stations;
    for (const rt::Instance* s : instances_named(e, pending::tutparent))
        stations.push_back({s->x, rt::point_distance(x, y, s->x, s->y), extra && s->is(extra)});
    // tutorial_respawn_x reads the first station unchecked, so an empty list must be caught here.
    return stations.empty() ? x : tutorial_respawn_x(std::move(stations), x);
}

}  // namespace

double tutorial_respawn_x(std::vector<RespawnStation> stations, double death_x) {
    std::stable_sort(stations.begin(), stations.end(),
                     [](const RespawnStation& a, const RespawnStation& b) { return a.distance < b.distance; });
    if (stations.front().x <= death_x) return stations.front().x;
    // With a death at 100 and stations at 120, 60 and 150, the nearest, 120, lies to the right, so
    // 60 is taken; if 120 were an extra-life station it would still be passed over.
    for (std::size_t i = 1; i < stations.size(); ++i)
        if (stations[i].x <= death_x || stations[i].extra_life) return stations[i].x;
    return stations.front().x;
}

RespawnPoint respawn_point(const rt::Engine& e, int player, double x, double y) {
    const rt::Instance* partner = cat_body(e, 1 - player);
    // The fallback for the steps below, which override x and y separately. In a view 176 px high
    // it is 132 px below the top.
    RespawnPoint p{x, e.view.y + kRespawnHeight * e.view.h};
    if (e.view.w > kNormalViewWidth && partner) p.x = partner->x;
    else if (e.view.w == kNormalViewWidth) p.x = e.view.x + kNormalViewWidth / 2;
    if (e.room_name() == "howtozwomp" && player == 0) p.x = station_x(e, x, y);
    if (partner) p.y = partner->y;
    return p;
}

bool catdie::behind(const rt::Instance& v) const {
    const RoomTraits t = room_traits(eng().room_name());
    if (t.vertical || t.box) return y + kFromAboveReach < v.y;
    return x < v.x + vortex::kAheadAcross;  // in its catch zone
}

void catdie::on_create() {
    rt::Engine& e = eng();
    GameGlobals& g = glob();
    g.murderstreak = 0;
    PlayerGlobals& me = g.p[static_cast<std::size_t>(player)];
    if (me.live > 0) {
        const RespawnPoint at = respawn_point(e, player, x, y);
        me.live -= 1;
        // The life is already spent here, so a last life makes no capsule. With two players the
        // run goes on while the other has lives.
        if (me.live > 0) e.create(cat_kinds(player).respawn(), at.x, at.y - kCapsuleAbove);
        else if (g.p[static_cast<std::size_t>(1 - player)].live < 1 || g.players == 1) end_the_run(e);
    }
    gravity = 0;
    set_speed(0);
    sprite_index = sprite_id(e, e.random.random(2) < 1 ? "stockexplosion1" : "stockexplosion2");
    mask_index = -1;
    image_index = 0;
    image_speed = 1;
    image_angle = e.random.random(360);
    image_xscale = image_yscale = 2;
    play_sound(e, "voltpugdie", kSoundPriority);
}

void catdie::on_animation_end() {
    rt::Engine& e = eng();
    GameGlobals& g = glob();
    const bool box = room_traits(e.room_name()).box;
    const rt::Instance* v = first_for<vortex>(e);
    const bool lives = g.p[0].live > 0 || g.p[1].live > 0;
    // A living partner holds off both outcomes. In `box` the run ends even when no lives are left
    // to test.
    if (v && behind(*v) && (lives || box) && !cat_body(e, 1 - player)) {
        if (!box) {
            // Through the run controller's restart, which gives back the level only where the
            // room's start counts one: `cityboss` counts none, and its vortex stands at the left.
            restart_level(e);
        } else {
            // Both counts are cleared, so lives still in hand do not outlast the run.
            g.p[0].live = g.p[1].live = 0;
            end_the_run(e);
        }
    }
    destroy();
}

void catdie::on_draw() { draw_flash(*this, true); }

RT_KIND(voltpugdie, rt::Instance);
RT_KIND(roadkillcatdie, rt::Instance);

}  // namespace zw
