// route_search: finds pad input that plays the campaign on from where an input script leaves it,
// room after room, and writes the whole as an input script that `zwomp --headless --input FILE`
// replays to the same run. A maintainer's tool: it is built with the game, never run by the tests.
//
//   build/route_search --prefix SCRIPT --out FILE [--players 1|2] [--until ROOM] [--from FRAME]
//                      [--jobs N] [--step N] [--frames N]
//
//   --prefix   an input script played as it stands first: the first-run screens and the title's
//              menus, or a checkpoint written by an earlier search. Its lines begin the output.
//   --out      the script found so far, rewritten after every step: a checkpoint. To go on from
//              one, give it as --prefix with the --from it prints at its end.
//   --from     the first frame the search decides (default: the frame after the prefix's last
//              event). Before it only the prefix plays.
//   --until    the room whose start ends the search (default sewers1).
//   --players  the cats steered, each by its own pad (pad0, pad1); the prefix connects them.
//   --jobs     lookahead processes run at once (default 3).
//   --step     frames a move lasts (default 15).
//   --frames   the frame at which the search gives up (default 30000).
//   --verbose  the best few candidates of every choice, with where they led.
//   -- ARGS    the rest goes to the game as its own options, e.g. `-- --start-room forestboss`
//              to try a room alone (the script then replays only with the same options).
//
// The game runs here exactly as the headless program runs it: the same runner and frame loop,
// the renderer attached. In a play room, at each step and for each cat in turn, the search forks
// one process per candidate plan: the fork is the save state, so nothing is replayed. Each plays
// its plan ahead and reports through a pipe where its cats got to, what they lost and whether
// the next room came; the best plan's first step is played here for real. The plans tried:
// every move followed by a run; where none of those gets on unhurt, every move followed by each
// of a few follow-ups; where a cat has not got on for several steps, longer ones (a run-up and
// jumps; any three moves), played here whole when one wins. The "edge" moves jump where the floor
// ahead ends. In a shop the cursor walks over the stock buying what the money pays for, then the
// player says done. In the boss room the right stick aims: at the code digits until they show
// the safe's code, at the done button, and at the pilot while the safe is open; the moves are
// searched to dodge, and once the goal is there, to reach it.
//
// Output lines are the pad events in the script format, with a comment where each room starts.
// The search is not a proof: replay the script with the headless program to check it.
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "enemies/forest/forestbosssafe.hpp"
#include "enemies/forest/forestdigit.hpp"
#include "enemies/forest/forestdonebutton.hpp"
#include "enemies/forest/forestkronkle.hpp"
#include "game/by_name.hpp"
#include "game/globals.hpp"
#include "players/catbody.hpp"
#include "players/parentamo.hpp"
#include "run/goal.hpp"
#include "runtime/collision/space.hpp"
#include "runtime/core/engine.hpp"
#include "runtime/input/input.hpp"
#include "runtime/input/input_script.hpp"
#include "runtime/io/file_system.hpp"
#include "startup/game.hpp"

namespace {

// ---- moves ----

// What a pad does for one step: the stick's push, run held, and jump held for `jump` frames from
// the step's start (0: not pressed).
struct Move {
    const char* name;
    double stick;
    bool run;
    int jump;
    bool edge = false;  // jump where the floor ahead ends
    bool wall = false;  // jump once clinging to a wall: a wall jump leaves at full speed
};

// A jump's push lasts five frames however long the button is held, so two lengths cover it.
// Without run a cat clings to walls and can jump off them; with run it stays upright.
constexpr Move kMoves[] = {
    {"run", 1, true, 0},     {"runhop", 1, true, 2},   {"runjump", 1, true, 6},  {"walk", 1, false, 0},
    {"walkhop", 1, false, 2}, {"walkjump", 1, false, 6}, {"wait", 0, false, 0},  {"waitjump", 0, false, 6},
    {"back", -1, true, 0},   {"backjump", -1, true, 6}, {"backwalk", -1, false, 0}, {"backwalkjump", -1, false, 6},
    {"runedge", 1, true, 0, true}, {"walkedge", 1, false, 0, true},
    {"walkwall", 1, false, 0, false, true}, {"backwalkwall", -1, false, 0, false, true},
};
constexpr int kMoveCount = static_cast<int>(std::size(kMoves));
constexpr int kRunMove = 0, kRunJump = 2, kWait = 6, kBack = 8, kRunEdge = 12, kWallJump = 14;
// The second move of a candidate, played twice: enough to see whether the first leads somewhere.
constexpr int kFollowUps[] = {kRunMove, kRunJump, 3, 5, kWait, kBack, kRunEdge, kWallJump};

constexpr int kRun = 32775, kJump = 32776, kShoot = 32774, kDone = 32772, kBuy = 32769, kRight = 32784;
constexpr int kStickX = 32785, kAimX = 32787, kAimY = 32788;

// ---- the search's state ----

struct Settings {
    std::string prefix, out, until = "sewers1";
    long from = -1, give_up = 30000;
    int players = 1, jobs = 3, step = 15;
    bool verbose = false;
};

// One pad as the search last set it, so that only changes become script lines.
struct Pad {
    double stick = 0, aim_x = 0, aim_y = 0;
    bool run = false, jump = false, shoot = false;
};

// How the cats stand at a moment, as a candidate is judged.
struct Probe {
    int room = -1;
    std::array<double, 2> x{}, y{}, lives{}, hp{};
    bool goal = false;
    double goal_x = 0, goal_y = 0;
    std::array<bool, 2> cat{};
    double money = 0;
};

// What a lookahead process sends back.
struct Report {
    Probe end;
    std::array<double, 2> best_x{};  // the farthest right each cat stood
    std::array<double, 2> lost{};    // lives lost (a cat gone counts as one)
    std::array<double, 2> hurt{};    // health lost
};

Settings cfg;
bool aiming = false;  // the boss room: the aim owns the right stick and shoot
std::vector<rt::InputEvent> found;  // the events committed after the prefix
std::vector<std::pair<long, std::string>> notes;  // comment lines: the rooms as they start
std::array<Pad, 2> pads;
long next_step = 0;
bool child = false;
int child_pipe = -1;
long child_until = 0;
Report child_report;
std::string prefix_text;
// The room the search last saw and the frame it was first seen.
int last_room = -1;
long room_entered = 0;

rt::Instance* cat_of(const rt::Engine& e, int player) {
    return player == 0 ? e.first(zw::kind_for<zw::voltpug>(e)) : e.first(zw::kind_for<zw::roadkillcat>(e));
}

Probe probe(const rt::Engine& e) {
    Probe p;
    p.room = e.room();
    for (int k = 0; k < cfg.players; ++k) {
        const auto& pg = zw::glob().p[static_cast<std::size_t>(k)];
        p.lives[static_cast<std::size_t>(k)] = pg.live;
        p.money += pg.money;
        if (auto* c = dynamic_cast<zw::catbody*>(cat_of(e, k))) {
            p.cat[static_cast<std::size_t>(k)] = true;
            p.x[static_cast<std::size_t>(k)] = c->x;
            p.y[static_cast<std::size_t>(k)] = c->y;
            p.hp[static_cast<std::size_t>(k)] = c->hp;
        }
    }
    if (const rt::Instance* g = zw::first_for<zw::goal>(e)) {
        p.goal = true;
        p.goal_x = g->x + 16;
        p.goal_y = g->y;
    }
    return p;
}

// ---- posting input ----

// A pad event from frame f: a button (down or up) or an axis (at value).
void post_pad(rt::Input& in, long f, int slot, rt::InputKind kind, int code, bool down, double value, bool commit) {
    rt::InputEvent ev;
    ev.frame = f;
    ev.kind = kind;
    ev.slot = slot;
    ev.code = code;
    ev.down = down;
    ev.value = value;
    in.post(ev);
    if (commit) found.push_back(ev);
}

void post_button(rt::Input& in, long f, int slot, int code, bool down, bool commit) {
    post_pad(in, f, slot, rt::InputKind::pad_button, code, down, 0, commit);
}

void post_axis(rt::Input& in, long f, int slot, int code, double value, bool commit) {
    post_pad(in, f, slot, rt::InputKind::pad_axis, code, false, value, commit);
}

// Sets a pad's stick, run and shoot as `want` has them, from frame f; only changes are posted.
void set_pad(rt::Input& in, long f, int slot, const Pad& want, bool commit) {
    Pad& p = pads[static_cast<std::size_t>(slot)];
    if (want.stick != p.stick) post_axis(in, f, slot, kStickX, want.stick, commit);
    if (want.aim_x != p.aim_x) post_axis(in, f, slot, kAimX, want.aim_x, commit);
    if (want.aim_y != p.aim_y) post_axis(in, f, slot, kAimY, want.aim_y, commit);
    if (want.run != p.run) post_button(in, f, slot, kRun, want.run, commit);
    if (want.shoot != p.shoot) post_button(in, f, slot, kShoot, want.shoot, commit);
    const bool jump = p.jump;
    p = want;
    p.jump = jump;
}

// A step of `move` for one player's pad from frame f; shoot stays held in play.
// Each pad's moves by the frame they start, for the moves that act on what they meet.
std::array<std::vector<std::pair<long, int>>, 2> schedule;
std::array<long, 2> jump_held_to{};

void post_move(rt::Input& in, long f, int slot, int move, bool commit) {
    const Move& m = kMoves[move];
    auto& plan = schedule[static_cast<std::size_t>(slot)];
    while (!plan.empty() && plan.back().first >= f) plan.pop_back();
    plan.emplace_back(f, move);
    if (plan.size() > 16) plan.erase(plan.begin());
    Pad want = pads[static_cast<std::size_t>(slot)];
    want.stick = m.stick;
    want.run = m.run;
    if (!aiming) want.shoot = true;
    set_pad(in, f, slot, want, commit);
    if (m.jump > 0) {
        post_button(in, f, slot, kJump, true, commit);
        post_button(in, f + std::min(m.jump, cfg.step - 1), slot, kJump, false, commit);
    }
}

// An edge move presses jump on the frame a cat on the floor finds none 8 pixels ahead; a wall
// move on the first frame its cat clings to a wall.
void edge_jumps(const rt::Engine& e, rt::Input& in, long f, bool commit) {
    for (int k = 0; k < cfg.players; ++k) {
        const auto i = static_cast<std::size_t>(k);
        int move = -1;
        for (const auto& [from, m] : schedule[i])
            if (from <= f) move = m;
        if (move < 0 || (!kMoves[move].edge && !kMoves[move].wall) || jump_held_to[i] >= f) continue;
        auto* c = dynamic_cast<zw::catbody*>(cat_of(e, k));
        if (!c) continue;
        if (kMoves[move].edge) {
            const double ahead = 8 * kMoves[move].stick;
            if (e.space().place_free(*c, c->x, c->y + 1) || !e.space().place_free(*c, c->x + ahead, c->y + 1)) continue;
        } else if (c->angle != 90) {
            continue;
        }
        post_button(in, f, k, kJump, true, commit);
        post_button(in, f + 6, k, kJump, false, commit);
        jump_held_to[i] = f + 6;
    }
}

// ---- the boss room's aim ----

// Where the right stick points this frame in the boss room: the target the fight wants shot.
const rt::Instance* boss_target(const rt::Engine& e, long f) {
    const auto* safe = zw::first_typed<zw::forestbosssafe>(e);
    if (!safe) return nullptr;
    if (safe->open == 1) {
        auto* pilot = zw::first_typed<zw::forestkronkle>(e);
        return pilot && pilot->sprite_index >= 0 ? pilot : nullptr;
    }
    // The code as the saws tell it; the tool reads it where the safe keeps it, as a player who
    // counted the saws would know it.
    const std::string& code = safe->code;
    if (code.size() != 3) return nullptr;
    const auto digits = zw::forest_digits(e);
    if (digits.size() != 3) return nullptr;
    (void)f;
    for (std::size_t p = 0; p < 3; ++p)
        if (digits[p]->digit != code[p] - '0') return digits[p];
    return zw::first_for<zw::forestdonebutton>(e);
}

// The right stick points at the target. At the pilot shoot stays held; a digit or the button
// steps once a frame however many shots meet it, so there shoot is let go while a shot flies.
void boss_aim(const rt::Engine& e, rt::Input& in, long f, int player, bool commit) {
    Pad want = pads[static_cast<std::size_t>(player)];
    const rt::Instance* t = boss_target(e, f);
    const bool pilot = t && t->is(zw::kind_for<zw::forestkronkle>(e));
    // A gun fires on the frame after the press, with the button still held.
    want.shoot = t && (pilot || !zw::first_for<zw::parentamo>(e));
    const rt::Instance* c = cat_of(e, player);
    want.aim_x = want.aim_y = 0;
    if (t && c) {
        // From the cat's middle to the middle of the target's mask.
        const rt::Box tb = e.space().box(*t), cb = e.space().box(*c);
        const double dx = (tb.left + tb.right) / 2 - (cb.left + cb.right) / 2;
        const double dy = (tb.top + tb.bottom) / 2 - (cb.top + cb.bottom) / 2, d = std::hypot(dx, dy);
        if (d > 1) {
            want.aim_x = std::round(dx / d * 100) / 100;
            want.aim_y = std::round(dy / d * 100) / 100;
        }
    }
    set_pad(in, f, player, want, commit);
}

// ---- the shop ----

// From 40 frames after the shop opens: buy at the cursor, step right, nine times over; then done.
void shop_frame(rt::Input& in, long f) {
    const long t = f - room_entered - 40;
    if (t < 0 || t % 6 != 0) return;
    const long n = t / 6;
    if (n < 18) {
        const int code = n % 2 == 0 ? kBuy : kRight;
        for (int k = 0; k < cfg.players; ++k) {
            post_button(in, f, k, code, true, true);
            post_button(in, f + 1, k, code, false, true);
        }
    } else if (n == 18) {
        for (int k = 0; k < cfg.players; ++k) {
            post_button(in, f, k, kDone, true, true);
            post_button(in, f + 1, k, kDone, false, true);
        }
    }
}

// ---- judging ----

// Reaching the next room beats everything, a life lost costs more than any way on; then the
// pixels gained to the right, or near the goal towards it. In the boss room, where the way on is
// the fight, a cat should stay near where it stood when the room began.
double home_x[2] = {0, 0};
// Near the goal the way on is to it, which in the forest stands raised on a block.
constexpr double kNearGoal = 480;
// What a point of health is worth. A cat that found no way on for long takes a hit (a run
// through fire, in the time a hit leaves it unhurt) rather than wait for the vortex.
constexpr double kHurtCost = 25000, kDesperateHurtCost = 50;
double hurt_cost = kHurtCost;

double score(const Probe& start, const Report& r) {
    double s = 0;
    if (r.end.room != start.room) s += 1e7;
    for (int k = 0; k < cfg.players; ++k) {
        const auto i = static_cast<std::size_t>(k);
        s -= 1e5 * r.lost[i] + hurt_cost * r.hurt[i];
        const double x = r.end.cat[i] ? r.end.x[i] : start.x[i];
        const double y = r.end.cat[i] ? r.end.y[i] : start.y[i];
        if (start.goal && (aiming || std::fabs(start.x[i] - start.goal_x) < kNearGoal))
            s += std::hypot(start.x[i] - start.goal_x, start.y[i] - start.goal_y) -
                 std::hypot(x - start.goal_x, y - start.goal_y);
        else if (aiming) s -= 0.1 * std::fabs(x - home_x[i]);
        else s += x - start.x[i] + 0.1 * (r.best_x[i] - start.x[i]);
    }
    return s;
}

void track(const rt::Engine& e, const Probe& before) {
    const Probe now = probe(e);
    for (int k = 0; k < cfg.players; ++k) {
        const auto i = static_cast<std::size_t>(k);
        if (now.cat[i]) child_report.best_x[i] = std::max(child_report.best_x[i], now.x[i]);
        double lost = std::max(0.0, before.lives[i] - now.lives[i]);
        if (before.cat[i] && !now.cat[i] && now.room == before.room) lost = std::max(lost, 1.0);
        child_report.lost[i] = std::max(child_report.lost[i], lost);
        if (before.cat[i] && now.cat[i])
            child_report.hurt[i] = std::max(child_report.hurt[i], before.hp[i] - now.hp[i]);
    }
    child_report.end = now;
}

// A candidate: per player, its moves step by step (a player whose plan is shorter repeats its
// last move), and how many of its steps are played for real if it wins.
struct Candidate {
    std::array<std::vector<int>, 2> moves{std::vector<int>{0}, std::vector<int>{0}};
    int commit = 1;
    std::size_t steps() const { return std::max(moves[0].size(), moves[1].size()); }
    int move(int player, std::size_t step) const {
        const auto& m = moves[static_cast<std::size_t>(player)];
        return m[std::min(step, m.size() - 1)];
    }
};

std::string describe(const Candidate& c, int player) {
    std::string s;
    for (int m : c.moves[static_cast<std::size_t>(player)]) s += std::string(s.empty() ? "" : " ") + kMoves[m].name;
    return s;
}

Probe child_start;

[[noreturn]] void child_finish() {
    const ssize_t n = ::write(child_pipe, &child_report, sizeof child_report);
    ::_exit(n == static_cast<ssize_t>(sizeof child_report) ? 0 : 1);
}

// Plays candidate `c`'s steps from frame f, for real (commit) or ahead, up to `steps` steps.
void post_plan(rt::Input& in, long f, const Candidate& c, std::size_t steps, bool commit) {
    for (std::size_t s = 0; s < steps; ++s)
        for (int k = 0; k < cfg.players; ++k)
            post_move(in, f + static_cast<long>(s) * cfg.step, k, c.move(k, s), commit);
}

// Runs each candidate in its own process from this very frame, at most cfg.jobs at once; the
// reports in the candidates' order. In a lookahead process it returns at once (child is set).
std::vector<Report> look_ahead(rt::Engine& e, rt::Input& in, long f, const std::vector<Candidate>& cands) {
    std::vector<Report> out(cands.size());
    std::vector<std::pair<pid_t, int>> running(cands.size(), {-1, -1});
    std::size_t started = 0, done = 0;
    std::fflush(nullptr);
    while (done < cands.size()) {
        if (started < cands.size() && started - done < static_cast<std::size_t>(cfg.jobs)) {
            int fds[2];
            if (::pipe(fds) != 0) std::exit(1);
            const pid_t pid = ::fork();
            if (pid < 0) std::exit(1);
            if (pid == 0) {
                ::close(fds[0]);
                child = true;
                child_pipe = fds[1];
                // The lookahead saves into memory: the real run's save folder is not its own.
                static rt::MemoryFileSystem scratch;
                e.files = &scratch;
                child_start = probe(e);
                child_report = Report{};
                child_report.end = child_start;
                child_report.best_x = child_start.x;
                const Candidate& c = cands[started];
                post_plan(in, f, c, c.steps(), false);
                edge_jumps(e, in, f, false);
                child_until = f + static_cast<long>(c.steps()) * cfg.step;
                return {};
            }
            ::close(fds[1]);
            running[started++] = {pid, fds[0]};
            continue;
        }
        int status = 0;
        const pid_t pid = ::waitpid(-1, &status, 0);
        for (std::size_t c = 0; c < started; ++c) {
            if (running[c].first != pid) continue;
            Report r;
            if (::read(running[c].second, &r, sizeof r) != static_cast<ssize_t>(sizeof r)) r.lost = {99, 99};
            ::close(running[c].second);
            running[c].first = -1;
            out[c] = r;
            ++done;
        }
    }
    return out;
}

// The plans tried for one player at each step: a move and a follow-up played twice.
void short_plans(std::vector<Candidate>& cands, const Candidate& base, int player, bool all_follow_ups) {
    for (int m = 0; m < kMoveCount; ++m)
        for (int t : kFollowUps) {
            // In the boss room a cat that is not hurt stays; elsewhere it runs on.
            if (!all_follow_ups && t != (aiming ? kWait : kRunMove)) continue;
            Candidate c = base;
            c.moves[static_cast<std::size_t>(player)] = {m, t, t};
            cands.push_back(c);
        }
}

// Where the short plans find no way on (a pit too wide to jump from a stand): back off, take a
// run-up and leap, twice in the air, then run on to see the landing. Played through the leaps.
void run_up_plans(std::vector<Candidate>& cands, const Candidate& base, int player) {
    for (int back = 0; back <= 4; ++back)
        for (int run = 0; run <= 2; ++run)
            for (int leap : {1, kRunJump}) {
                Candidate c = base;
                auto& m = c.moves[static_cast<std::size_t>(player)];
                m.assign(static_cast<std::size_t>(back), kBack);
                m.insert(m.end(), static_cast<std::size_t>(run), kRunMove);
                m.insert(m.end(), {leap, kRunJump, kRunMove, kRunMove});
                c.commit = std::max(base.commit, static_cast<int>(m.size()) - 2);
                cands.push_back(c);
            }
}

// Three moves of any kind, then a run to see where they lead: for ledges and blocks that need a
// hop and a leap from them.
void deep_plans(std::vector<Candidate>& cands, const Candidate& base, int player) {
    for (int a = 0; a < kMoveCount; ++a)
        for (int b = 0; b < kMoveCount; ++b)
            for (int c3 : {kRunEdge, kWallJump}) {
                Candidate c = base;
                c.moves[static_cast<std::size_t>(player)] = {a, b, c3, kRunMove, kRunMove};
                c.commit = std::max(base.commit, 3);
                cands.push_back(c);
            }
}

struct Pick {
    double score = -1e18;
    Report report;
};

// Picks the best of `cands` into `best`.
Pick pick(rt::Engine& e, rt::Input& in, long f, const Probe& start, const std::vector<Candidate>& cands,
          Candidate& best) {
    const std::vector<Report> reports = look_ahead(e, in, f, cands);
    Pick top;
    if (child) return top;
    std::vector<std::pair<double, std::size_t>> ranked;
    for (std::size_t c = 0; c < cands.size(); ++c) {
        const double s = score(start, reports[c]);
        ranked.emplace_back(-s, c);
        if (s > top.score) {
            top = {s, reports[c]};
            best = cands[c];
        }
    }
    if (cfg.verbose) {
        std::sort(ranked.begin(), ranked.end());
        for (std::size_t r = 0; r < std::min<std::size_t>(6, ranked.size()); ++r) {
            const Report& rep = reports[ranked[r].second];
            std::printf("    %8.0f  %-40s end x %.0f best x %.0f lost %.0f hurt %.0f\n", -ranked[r].first,
                        describe(cands[ranked[r].second], 0).c_str(), rep.end.x[0], rep.best_x[0], rep.lost[0],
                        rep.hurt[0]);
        }
    }
    return top;
}

// Each cat's x at the last decisions: a cat that has not got on over several is stuck even when
// each single plan seems to lead somewhere.
std::array<std::vector<double>, 2> recent_x;
constexpr std::size_t kStuckAfter = 3;
constexpr double kStuckRange = 24;
constexpr int kDesperateAfter = 2;  // deep searches that found nothing before a hit is taken
std::array<int, 2> failed_deep{};
constexpr double kClearWay = 30;  // pixels a plan must gain, without loss, to be taken at once

bool stuck(int player, const Probe& start, const Pick& p) {
    const auto i = static_cast<std::size_t>(player);
    auto& xs = recent_x[i];
    xs.push_back(start.x[i]);
    if (xs.size() > kStuckAfter) xs.erase(xs.begin());
    const auto [lo, hi] = std::minmax_element(xs.begin(), xs.end());
    const bool idle = xs.size() == kStuckAfter && *hi - *lo < kStuckRange;
    const bool blocked = p.report.lost[i] > 0 || p.report.hurt[i] > 0 || !p.report.end.cat[i] || p.report.end.x[i] - start.x[i] < 8;
    return p.report.end.room == start.room && (idle || blocked);
}

// The step from frame f: each player's plan in turn, the others holding their best so far. The
// steps played for real; 0 in a lookahead process.
int decide(rt::Engine& e, rt::Input& in, long f) {
    const Probe start = probe(e);
    Candidate best;
    for (int k = 0; k < cfg.players; ++k) {
        const auto i = static_cast<std::size_t>(k);
        if (!start.cat[i]) {
            best.moves[i] = {kWait};  // no cat: the pad rests
            recent_x[i].clear();
            continue;
        }
        // First each move with a run after it; where that finds no clear way on, every follow-up.
        std::vector<Candidate> cands;
        short_plans(cands, best, k, false);
        const Candidate before = best;
        Pick top = pick(e, in, f, start, cands, best);
        if (child) return 0;
        const bool unhurt = top.report.lost[i] == 0 && top.report.hurt[i] == 0;
        if (!unhurt || (!aiming && top.report.end.x[i] - start.x[i] < kClearWay)) {
            cands.clear();
            short_plans(cands, before, k, true);
            best = before;
            top = pick(e, in, f, start, cands, best);
            if (child) return 0;
        }
        if (!aiming && stuck(k, start, top)) {
            cands.clear();
            run_up_plans(cands, before, k);
            deep_plans(cands, before, k);
            Candidate deep = before;
            if (failed_deep[i] >= kDesperateAfter) hurt_cost = kDesperateHurtCost;
            const Pick d = pick(e, in, f, start, cands, deep);
            hurt_cost = kHurtCost;
            if (child) return 0;
            if (d.score > top.score + 20) {
                top = d;
                best = deep;
                recent_x[i].clear();
                failed_deep[i] = 0;
            } else {
                ++failed_deep[i];
            }
        }
        std::printf("frame %ld %s p%d at x %.0f: %s (score %.0f)\n", f, e.room_name().c_str(), k + 1, start.x[i],
                    describe(best, k).c_str(), top.score);
    }
    post_plan(in, f, best, static_cast<std::size_t>(best.commit), true);
    return best.commit;
}

void write_script(long searched_to) {
    std::ofstream out(cfg.out + ".tmp", std::ios::trunc);
    out << prefix_text << "# found by route_search from frame " << cfg.from << "\n";
    std::vector<rt::InputEvent> sorted = found;
    std::stable_sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return a.frame < b.frame; });
    std::size_t note = 0;
    for (const auto& ev : sorted) {
        for (; note < notes.size() && notes[note].first <= ev.frame; ++note) out << "# " << notes[note].second << "\n";
        out << rt::format_input_event(ev) << '\n';
    }
    for (; note < notes.size(); ++note) out << "# " << notes[note].second << "\n";
    out << "# searched to frame " << searched_to << " (--from " << searched_to << " goes on from here)\n";
    out.close();
    std::filesystem::rename(cfg.out + ".tmp", cfg.out);
}

bool is_shop(const std::string& room) { return room.find("shop") != std::string::npos; }
bool is_boss(const std::string& room) { return room.find("boss") != std::string::npos; }

bool before_frame(rt::Engine& e, rt::Input& in) {
    const long f = e.frame() + 1;
    if (child) {
        track(e, child_start);
        if (f > child_until || e.room() != child_start.room) child_finish();
        edge_jumps(e, in, f, false);
        if (aiming)
            for (int k = 0; k < cfg.players; ++k) boss_aim(e, in, f, k, false);
        return true;
    }
    if (f < cfg.from) return true;
    const std::string& room = e.room_name();
    if (e.room() != last_room) {
        if (last_room >= 0) notes.emplace_back(f, e.room_name() + " from frame " + std::to_string(f - 1));
        last_room = e.room();
        room_entered = f;
        next_step = f;
        std::printf("frame %ld: %s\n", f, room.c_str());
        write_script(f);
    }
    if (room == cfg.until || f >= cfg.give_up) {
        write_script(f);
        std::printf("%s at frame %ld; the script is %s\n", room == cfg.until ? "reached" : "gave up", f,
                    cfg.out.c_str());
        return false;
    }
    if (is_shop(room)) {
        if (f == room_entered)
            for (int k = 0; k < cfg.players; ++k) set_pad(in, f, k, Pad{}, true);
        shop_frame(in, f);
        return true;
    }
    aiming = is_boss(room);
    if (aiming) {
        if (f == room_entered) home_x[0] = home_x[1] = -1;
        for (int k = 0; k < cfg.players; ++k)
            if (home_x[k] < 0)
                if (const rt::Instance* c = cat_of(e, k)) home_x[k] = c->x;
        for (int k = 0; k < cfg.players; ++k) boss_aim(e, in, f, k, true);
    }
    if (f < next_step) {
        edge_jumps(e, in, f, true);
        return true;
    }
    const int steps = decide(e, in, f);
    if (child) return true;
    edge_jumps(e, in, f, true);
    next_step = f + steps * cfg.step;
    write_script(next_step);
    return true;
}

long last_event_frame(const rt::InputScript& s) {
    long last = 0;
    for (const auto& ev : s.events) last = std::max(last, ev.frame);
    return last;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> passed;  // after "--": options for the game's runner
    for (int i = 1; i < argc; i += 2) {
        const std::string a = argv[i], v = i + 1 < argc ? argv[i + 1] : "";
        if (a == "--") {
            passed.assign(argv + i + 1, argv + argc);
            break;
        }
        if (a == "--verbose") {
            cfg.verbose = true;
            --i;
            continue;
        }
        if (a == "--prefix") cfg.prefix = v;
        else if (a == "--out") cfg.out = v;
        else if (a == "--until") cfg.until = v;
        else if (a == "--from") cfg.from = std::atol(v.c_str());
        else if (a == "--frames") cfg.give_up = std::atol(v.c_str());
        else if (a == "--players") cfg.players = std::clamp(std::atoi(v.c_str()), 1, 2);
        else if (a == "--jobs") cfg.jobs = std::max(1, std::atoi(v.c_str()));
        else if (a == "--step") cfg.step = std::max(4, std::atoi(v.c_str()));
        else {
            std::fprintf(stderr, "route_search: unknown option %s (see the top of tools/route_search.cpp)\n", a.c_str());
            return 2;
        }
    }
    if (cfg.prefix.empty() || cfg.out.empty()) {
        std::fprintf(stderr, "route_search: --prefix SCRIPT and --out FILE are needed\n");
        return 2;
    }
    std::ifstream in(cfg.prefix);
    if (!in) {
        std::fprintf(stderr, "route_search: cannot read %s\n", cfg.prefix.c_str());
        return 2;
    }
    // The prefix as it stands, less a checkpoint's trailer and, with --from, every event from
    // that frame on: the search decides those anew.
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("# searched to frame ", 0) == 0) continue;
        if (cfg.from >= 0 && !line.empty() && std::isdigit(static_cast<unsigned char>(line[0])) &&
            std::atol(line.c_str()) >= cfg.from)
            continue;
        prefix_text += line + "\n";
    }
    const rt::InputScript script = rt::parse_input_script(prefix_text);
    if (!script.ok()) {
        std::fprintf(stderr, "route_search: %s: line %d: %s\n", cfg.prefix.c_str(), script.error_line,
                     script.error.c_str());
        return 2;
    }
    if (cfg.from < 0) cfg.from = last_event_frame(script) + 1;
    // The pads as the prefix leaves them, so that only changes are written after it.
    for (const rt::InputEvent& ev : script.events) {
        if (ev.slot < 0 || ev.slot > 1) continue;
        Pad& p = pads[static_cast<std::size_t>(ev.slot)];
        if (ev.kind == rt::InputKind::pad_axis && ev.code == kStickX) p.stick = ev.value;
        if (ev.kind == rt::InputKind::pad_axis && ev.code == kAimX) p.aim_x = ev.value;
        if (ev.kind == rt::InputKind::pad_axis && ev.code == kAimY) p.aim_y = ev.value;
        if (ev.kind == rt::InputKind::pad_button && ev.code == kRun) p.run = ev.down;
        if (ev.kind == rt::InputKind::pad_button && ev.code == kShoot) p.shoot = ev.down;
        if (ev.kind == rt::InputKind::pad_button && ev.code == kJump) p.jump = ev.down;
    }

    // A save folder of our own, so that no process of the search removes it at its exit.
    const std::filesystem::path saves =
        std::filesystem::temp_directory_path() / ("route-search-" + std::to_string(::getpid()));
    std::filesystem::create_directories(saves);
    const std::string prefix_file = (saves / "prefix.txt").string();
    std::ofstream(prefix_file) << prefix_text;
    std::filesystem::create_directories(saves / "save");
    const std::string save_dir = (saves / "save").string();
    std::vector<const char*> args = {"zwomp", "--headless", "--input", prefix_file.c_str(), "--save-dir", save_dir.c_str()};
    for (const std::string& a : passed) args.push_back(a.c_str());
    rt::GameSetup setup = zw::game_setup();
    setup.before_frame = before_frame;
    const int status = rt::run_app(static_cast<int>(args.size()), args.data(), setup);
    if (child) ::_exit(1);  // a lookahead whose run ended early: judged as lost
    std::filesystem::remove_all(saves);
    return status;
}
