#pragma once
// The players' projectiles in the camera's world draw pass: the lighter's bonus, then the shots with
// their streaks and afterimages in a fixed order of kinds; and the glowing shots of the additive
// layer. Each kind's look is a row of a table; a kind still to be built has no instances, so its
// row draws nothing until it stands.
namespace zw {

struct WorldPass;

// The lighter's bonus and the projectiles, while any player projectile exists.
void projectile_layers(const WorldPass& p);
// The lazer and flame shots of the glow layer; the caller has made the drawing additive.
void glowing_projectiles(const WorldPass& p);

}  // namespace zw
