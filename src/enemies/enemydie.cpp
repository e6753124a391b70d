#include "enemies/enemydie.hpp"

#include <algorithm>
#include <cmath>

#include "enemies/enemyparent.hpp"
#include "game/by_name.hpp"
#include "game/world_pass.hpp"
#include "game/globals.hpp"
#include "levels/hazards/forestfire.hpp"
#include "levels/hazards/lava.hpp"
#include "levels/vortex.hpp"
#include "players/catbody.hpp"
#include "players/cats.hpp"
#include "run/gamecontrol.hpp"
#include "runtime/collision/space.hpp"
#include "runtime/core/mathx.hpp"
#include "startup/savecontroller.hpp"

namespace zw {

namespace {

constexpr double kStreakFrames = 100;
constexpr double kMdmaStretch = 1.2;
constexpr double kLifeStreak = 15;  // every multiple of it gives lives
constexpr double kNecklaceEvery = 6;
constexpr int kExtraLifePriority = 99;
constexpr int kSnapbackHat = 12, kPorkHat = 11, kCoolHat = 13;
constexpr double kSnapbackStreak = 30, kPorkStreak = 60, kBackKills = 50;

}  // namespace

void enemydie::on_create() {
    rt::Engine& e = eng();
    GameGlobals& g = glob();
    sprite_index = sprite_id(e, "enemydie");
    image_index = 0;
    image_speed = 0;
    counted = 0;
    go_off();
    if (kill_counts()) {
        g.murderstreak += 1;
        if (auto* gc = dynamic_cast<gamecontrol*>(first_for<gamecontrol>(e)))
            gc->alarm[gamecontrol::kStreak] =
                kStreakFrames * std::pow(kMdmaStretch, players_holding(&PlayerGlobals::mdma));
        counted = 1;
    }
    for (int player = 0; player < 2; ++player) clock_necklace(player);
    alarm[kAwakeAlarm] = 1;
}

// Spreading lava does not stop the count, though it keeps the bio locked.
bool enemydie::kill_counts() const {
    const rt::Engine& e = eng();
    const rt::Space& s = e.space();
    for (const rt::Kind* k : {kind_for<forestfire>(e), kind_for<lava>(e)})
        if (k && s.place_meeting(*this, x, y, k)) return false;
    if (const rt::Instance* v = first_for<vortex>(e)) {
        if (in_vortex(e, x, y)) return false;
        if (rt::point_distance(x, y, v->x, v->y) < kVortexReach) return false;
    }
    return cat_body(e, 0) || cat_body(e, 1);
}

// Every enemy that can be stunned is, for the time left on the first of them plus 75 frames; the
// streak is read as it stands, counted or not, so a kill that does not count still stuns on 0.
void enemydie::clock_necklace(int player) {
    rt::Engine& e = eng();
    const GameGlobals& g = glob();
    const PlayerGlobals& p = g.p[static_cast<std::size_t>(player)];
    if (p.clocknecklace != 1 || std::fmod(g.murderstreak, kNecklaceEvery) != 0) return;
    rt::Instance* cat = cat_body(e, player);
    if (!cat) return;
    std::vector<enemyparent*> all;
    for (rt::Instance* i : instances_for<enemyparent>(e))
        if (auto* en = dynamic_cast<enemyparent*>(i)) all.push_back(en);
    const auto first = std::find_if(all.begin(), all.end(), [](const enemyparent* en) { return en->stuns(); });
    const double left =
        first != all.end() && (*first)->stunned == 1 ? std::max(0.0, (*first)->alarm[enemyparent::kStunAlarm]) : 0;
    for (enemyparent* en : all)
        if (en->alive()) enemy_stun(*en, left + kNecklaceStun);
    if (auto* body = dynamic_cast<catbody*>(cat); body && p.transfusion == 1) {
        body->hp = 2;
        body->recov = kTransfusionRecovery;
    }
}

void enemydie::on_alarm(int n) {
    if (n != kAwakeAlarm) return;
    image_speed = 1;
    if (counted == 1) rewards();
    back_kill();
    grow(kGrowth);
}

// Read one frame after the kill, so two kills in one frame that take the streak from 14 to 16 both
// find 16 and give no life.
void enemydie::rewards() {
    rt::Engine& e = eng();
    GameGlobals& g = glob();
    const double streak = g.murderstreak;
    if (streak < kLifeStreak) return;
    if (std::fmod(streak, kLifeStreak) == 0) {
        play_sound(e, "extralife", kExtraLifePriority);
        g.p[0].live += streak / kLifeStreak;
        if (g.players == 2) g.p[1].live += streak / kLifeStreak;
    }
    if (streak >= kSnapbackStreak) award_hat(e, kSnapbackHat);
    if (streak >= kPorkStreak) award_hat(e, kPorkHat);
}

// A kill behind the cat's back: the cat stands on one side of the explosion and faces away from it.
void enemydie::back_kill() {
    rt::Engine& e = eng();
    GameGlobals& g = glob();
    if (g.players != 1 || g.killedback >= kBackKills || g.killfiftyenbhback != 0) return;
    const auto* cat = dynamic_cast<const catbody*>(cat_body(e, 0));
    if (!cat) return;
    if ((cat->x < x && cat->xs == -1) || (cat->x > x && cat->xs == 1)) {
        g.killedback += 1;
        if (g.killedback >= kBackKills) award_hat(e, kCoolHat);
    }
}

void enemydie::world_draw(const WorldPass& p) { draw_all(p, kind_for<enemydie>(p.e), rt::kWhite); }

RT_KIND(enemydie, rt::Instance);

}  // namespace zw
