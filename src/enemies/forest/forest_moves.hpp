#pragma once
// Moves and shots the forest enemies share: the block and free-spot tests beside them, the settle
// onto what they land on, the turn at walls and edges, the facing, and the tears they cry.
#include "runtime/core/engine.hpp"

namespace zw {

// A block meets the instance's mask moved by (dx, dy).
bool block_at(const rt::Instance& i, double dx, double dy);
// No solid meets the instance's mask moved by (dx, dy).
bool free_at(const rt::Instance& i, double dx, double dy);
// Moves toward its own gravity direction until it touches a solid, at most `most` px (nothing if
// it meets one already).
void settle(rt::Instance& i, double most);

// The walker's look ahead: whether a wall stands `reach` px to one side (dx = ±reach) or the
// ground ends there. `by_free` asks about free spots (any solid), otherwise about blocks.
bool wall_or_edge(const rt::Instance& i, double dx, bool by_free);
// The turn of a walker at walls and edges `reach` px ahead: −1 when the right side is closed, 1
// when the left is. With `otherwise` the left is asked only when the right was open; without it
// both are asked and the left has the last word.
void turn_at_walls(const rt::Instance& i, double& vardir, double reach, bool by_free, bool otherwise);
// Faces the way it walks: right for a positive `vardir`, left for a negative one, unchanged at 0.
void face(rt::Instance& i, double vardir);
// Facing right (horizontal scale not negative).
inline bool facing_right(const rt::Instance& i) { return i.image_xscale >= 0; }

// A tear from (x, y) at `speed` along `dir`, with the pop at `pitch` and `gain`.
// A positional sound, heard in full within 50 px and fading out to 200 px.
void sound_at(rt::Engine& e, const char* name, double x, double y, int priority, double pitch = 1, double gain = 1);

rt::Instance* cry_tear(rt::Instance& from, double x, double y, double speed, double dir, double pitch, double gain);

}  // namespace zw
