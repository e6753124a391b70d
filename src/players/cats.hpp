#pragma once
// The two cats as the rest of the game finds them: player 1's body `voltpug`, player 2's
// `roadkillcat`, their arms, death kinds and respawn capsules, and what else tells the two apart,
// one row per player.
#include "runtime/core/engine.hpp"
#include "runtime/gfx/image.hpp"

namespace zw {

struct CatKinds {
    // The body kind's name: the stem of the cat's sprite names (`voltpugidle`), and the tag by
    // which other kinds' fields name the player's cat (an orbital launcher's `plyr`).
    const char* name;
    const char* pause_tag;  // the pause's `pl` when this player's pad is gone: "vp" or "rk"
    rt::Kind* (*body)();
    rt::Kind* (*arm)();
    rt::Kind* (*die)();
    rt::Kind* (*respawn)();
    rt::Kind* (*muzzle)();  // the arm's muzzle
    const char* platform;   // the sprite of the recovery platform under the player's capsule
    double capsule_clears;  // how near its platform a falling capsule clears the blocks it meets
    const char* tail;       // the tail drawn behind the body, null for a cat without one
    double marker_frame;    // the frame of the off-screen marker `locs` that shows this cat
    rt::Colour aim_colour;  // the aim-assist line
};

// Player 1's (0) or player 2's (1) row.
const CatKinds& cat_kinds(int player);
// A kind of that row as the engine has it: the engine's own kind of that name, null when it has
// none (a test fixture's registry may lack it or stand in for it).
rt::Kind* own_kind(const rt::Engine& e, rt::Kind* (*kind)());

// Player 1's (0) or player 2's (1) body, null when it does not exist or is asleep.
rt::Instance* cat_body(const rt::Engine& e, int player);
// The respawn capsule of a player, null when there is none.
rt::Instance* cat_capsule(const rt::Engine& e, int player);
// Whether the player's cat is anywhere: its body, its death or its capsule.
bool cat_present(const rt::Engine& e, int player);
// Sets a body's `hp`; anything that is not a cat's body is left alone.
void set_cat_hp(rt::Instance& body, double hp);
// Whether a player's pad slot reports a connection. Without an input service (tests that write the
// key states themselves) a player with a slot counts as connected.
bool pad_connected(const rt::Engine& e, int player);

}  // namespace zw
