#pragma once
// How the world draw pass paints the enemies of the sewers, hell and city, their shots and their
// blood: each drawing reads the instance's fields by the names its kind shows in state dumps, so
// it serves the kind as soon as the kind stands. The drawings of the forest kinds stand in their
// own files; the layers and the hit rule are the pass's (guicontrol_world.cpp).
#include "game/world_pass.hpp"

namespace zw {

// ---- sewers ----

// A wall walker's body (puppy, crab, frog): mirrored by `xs` and `ys`, turned to `angle`.
void draw_wall_walker(const WorldPass& p, rt::Instance& i);
// A frog's body and then its tongue gun.
void draw_frog(const WorldPass& p, rt::Instance& i);
// The tongue gun of a frog (`flying` false) or a flying frog, when the gun is out more than 8 px:
// the tongue's three lines from the mouth and the gun at its end. Writes `gunindex` (4 while not
// firing).
void draw_tongue_gun(const WorldPass& p, rt::Instance& i, bool flying);
// The walking screen: legs, static and charge screens and body, after a ghost of itself where it
// was when it moved 4 px or more sideways since the last frame.
void draw_screen_walker(const WorldPass& p, rt::Instance& i);
// Turned to `ang` at full opacity.
void draw_astrogator(const WorldPass& p, rt::Instance& i);
// Its tether to the block it holds, while it holds one that exists; then itself.
void draw_shrimp(const WorldPass& p, rt::Instance& i);

// ---- hell ----

// The wings of a cannon or flying frog about its body: still until a stun spins them.
void draw_winged(const WorldPass& p, rt::Instance& i);
// The flying frog: winged, then its tongue gun.
void draw_flying_frog(const WorldPass& p, rt::Instance& i);
// The yoghurt man's beam while its `mode` is 1, additive and red, drawn after its flash is cleared.
void draw_beam(const WorldPass& p, rt::Instance& i);
// A hector's body part: turned at random each frame, two legs, the flashes of its hector `pt`.
void draw_hector_body(const WorldPass& p, rt::Instance& i);
// The ship: its legs turned to `legangle`, its body turned a quarter back.
void draw_ship(const WorldPass& p, rt::Instance& i);
// A thrown yoghurt, and the reindeer's blood: a coloured after-image under a random flash.
void draw_yoghurt(const WorldPass& p, rt::Instance& i);
void draw_reindeer_blood(const WorldPass& p, rt::Instance& i);
// The rockets of cannons and ships: an after-image turned 10 degrees back, then themselves.
void draw_rocket(const WorldPass& p, rt::Instance& i);
// The ship's bullet: an after-image one frame behind, then itself.
void draw_ship_bullet(const WorldPass& p, rt::Instance& i);

// ---- city ----

// The husk leaves a dark trail of itself while the game has the headroom (above 35 frames a second).
void draw_husk(const WorldPass& p, rt::Instance& i);
// The wall rider's blood, in a flickering red.
void draw_wall_blood(const WorldPass& p, rt::Instance& i);
// The wall rider, placed by which way up it rides; in any other orientation it is not drawn.
void draw_wall_rider(const WorldPass& p, rt::Instance& i);

}  // namespace zw
