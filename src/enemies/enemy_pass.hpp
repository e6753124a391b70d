#pragma once
// The enemy behaviour pass. The ordinary enemies of the four zones do not step themselves: once a
// frame, as the camera's step, this pass moves, aims and fires them, steps the attachments that
// hurt cats without being enemies, lets the forest fire burn and removes the dead through
// `enemy_die`. A kind's own object keeps only its set-up, timers, landings and edge events.
//
// One table (enemy_pass.cpp) holds every stepped kind in its group and order, where its death
// test stands and what it pays. A kind's behaviour is its block, a function in the kind's own
// file named in its row; a kind whose block is not written yet gets the death test alone.
#include <span>
#include <string_view>
#include <vector>

#include "runtime/core/engine.hpp"

namespace zw {

class enemyparent;

// The four world groups, in the order they run.
enum class Group { jungle, sewers, hell, city };

// Where a kind's death test stands in its block: before or after its behaviour, or nowhere (the
// fire, shots and attachments, which end by rules of their own).
enum class Death { none, first, last };

// One run of the pass, as the blocks see it: what was noted when the run began.
struct EnemyPass {
    EnemyPass(rt::Engine& engine, bool p1, bool p2, bool box) : e(engine), p1(p1), p2(p2), box(box) {}

    rt::Engine& e;
    bool p1 = false;   // player 1's body existed
    bool p2 = false;   // player 2's body existed
    bool box = false;  // the room is the endless box

    // The first member of the enemy family, in instance order, whose mask overlaps `self`'s; null
    // for none. The family's boxes are gathered once, at the first question of the run, so many
    // askers (every fire strip) do not each walk the whole family: ask it only while nothing of
    // the family has moved since, as in the fire steps that open the run.
    rt::Instance* enemy_touching(const rt::Instance& self);

private:
    struct Member {
        rt::Box box;
        rt::Instance* inst;
    };
    std::vector<Member> family_;
    bool gathered_ = false;
};

// A kind's behaviour for one frame, on one of its instances, as that instance.
using Block = void (*)(EnemyPass&, rt::Instance&);
// A kind that dies in a way of its own (the splitting astrogator) instead of `enemy_die`.
using Dies = void (*)(EnemyPass&, enemyparent&);

struct PassKind {
    Group group;
    rt::Kind* (*kind)(const rt::Engine&);
    Death death;
    double coins = 0, scale = 0;  // `enemy_die`'s arguments: coins for one player, explosion size
    Block block = nullptr;        // null: not written yet; the death test alone
    Dies dies = nullptr;          // null: `enemy_die(coins, scale)`
};

// Every stepped kind, groups in their order and kinds in theirs.
std::span<const PassKind> pass_kinds();

// Whether a group runs in a room of this world: the jungle in forest rooms and in `box`, `test`
// and `howtozwomp`; the sewers and hell in their zones and `box`; the city in its zone's rooms.
bool group_runs(Group g, std::string_view world, std::string_view room);

// The pass itself, the camera's step: nothing until the level is live.
void enemy_pass(rt::Engine& e);

// An instance's death test: at `hp` 0 or below the kind's death. True when it died.
bool death_test(EnemyPass& pass, const PassKind& k, rt::Instance& inst);

}  // namespace zw
