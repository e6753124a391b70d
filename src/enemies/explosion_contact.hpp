#pragma once
// What every explosion that hurts enemies does to them: in each frame, each member of the enemy
// family it overlaps loses 10 hp at once (not through `dam`, so without a red flash), and a damage
// number showing 10 rises from the explosion. The hell boss's head and neck are hurt by projectiles
// only and a shelled astrogator by nothing; barrels, mines and boxes show no number.
#include <vector>

#include "runtime/core/engine.hpp"
#include "runtime/gfx/renderer.hpp"

namespace zw {

struct WorldPass;

inline constexpr double kExplosionDamage = 10;

// The rule for one explosion and one member it overlaps; anything else is left alone.
void explosion_contact(rt::Instance& explosion, rt::Instance& target);

// What the explosion kinds share (no kind of its own): they stand still where they are made, sound
// once, are drawn by the camera's world draw pass and are gone at the end of their animation.
class explosion : public rt::Instance {
public:
    // Every instance of `kind` in the camera's world draw pass (additive): first one coloured copy,
    // tilted, somewhere in its box for every two kills of the murder streak (at most 15; only one
    // at 20 frames a second or below), then itself in `tint`.
    static void draw_all(const WorldPass& p, const rt::Kind* kind, rt::Colour tint);
    void on_animation_end() override { destroy(); }
    RT_DRAWS_NOTHING

protected:
    void go_off();                // stands still and plays the explosion sound
    void grow(double per_holder);  // grows by this for each player holding the binoculars
};

// The base of the explosions that hurt enemies: the contact rule in the collision phase.
class hurtingexplosion : public explosion {
public:
    static std::vector<const char*> collision_kinds() { return {"enemyparent"}; }
    void on_collision(rt::Instance& other) override { explosion_contact(*this, other); }
};

}  // namespace zw
