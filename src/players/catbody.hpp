#pragma once
// The cats' bodies. Both players' cats are one implementation, parametrised by the player's index
// (0: `voltpug`, 1: `roadkillcat`); the per-player globals are reached through glob().p[player].
//
// Decisions taken where the design leaves a point open:
// - The body is not solid. A solid body would make each cat a wall for the other cat's surface
//   probes (a cat beside its partner would cling to it) and for every enemy's place-free test.
// - The liquid test of the fall and the swim stroke is an overlap of the body's box with the liquid
//   (`sewage` and its children, `sewagefall`), not a test of the origin point alone.
// - The landing move runs toward `gravdir` times the sign of `vspeed`. With gravity pointing right
//   (0) or left (180) that product has no up or down in it, so the body then moves to contact along
//   its own vertical motion: down while falling, up while rising.
// - When the solid beside or under the cat is not a block, the current block `bl` stays as it was.
#include <string>
#include <vector>

#include "game/globals.hpp"
#include "game/ref.hpp"
#include "runtime/core/engine.hpp"

namespace zw {

struct WorldPass;

class catbody : public rt::Instance {
public:
    enum Alarm : int { kRegenDelay = 0, kPill = 1, kDashCooldown = 2, kOrbital = 3 };

    explicit catbody(int player_index) : player(player_index) {}
    const int player;  // 0 or 1

    // Movement.
    double walkspd = 0, angle = 0, ys = 1, xs = 1, mm = 1;
    Ref<> bl;  // the current block
    double wwok = 1, jump = 0, jumpspd = 0, jumpheight = 5.4, djump = 1, moonwalk = 0, ggf = 1, active = 1;
    // Health and items.
    double hp = 2, recov = 0, regen = 0, shield = 0;
    Ref<> counterwho;  // the enemy whose touch last hurt the cat
    double dashok = 1, bootok = 1;
    double zwomp = -1;  // drawing surface, -1 for none

    static std::vector<const char*> collision_kinds() { return {"block", "jumpthrupf"}; }

    void on_create() override;
    void on_destroy() override;
    void on_begin_step() override;
    void on_alarm(int n) override;
    void on_step() override;
    void on_end_step() override;
    void on_collision(rt::Instance& other) override;
    void on_room_end() override;
    RT_DRAWS_NOTHING  // the camera's world draw pass composes and draws the cats
    // Player `player`'s cat in that pass (catbody_draw.cpp).
    static void world_draw(const WorldPass& p, int player);
    void fields(rt::FieldSink& f) const override;

    // A hit from something at `from_x` (the hurting instance's x): knock-back, shield, health,
    // the dropped cigar, recovery. Does nothing while recovering or inside a fire shield.
    void hit(double from_x) { hit(from_x, HitRules{}); }
    // The electric shot's hit differs: the shot tests the fire shield itself (at the cat's
    // position), the shield item never takes it, and the whistle is not tried.
    struct HitRules {
        bool fire_shield_blocks = true;
        bool shield_absorbs = true;
        bool whistle = true;
    };
    void hit(double from_x, const HitRules& rules);

    PlayerGlobals& pg() const { return glob().p[static_cast<std::size_t>(player)]; }

    // The walking target of this frame's step, kept for the corner rules.
    double target() const { return target_; }

private:
    bool free_at(double dx, double dy) const;         // the box moved by (dx, dy) meets no solid
    bool free_abs(double px, double py) const;        // the box placed at (px, py) meets no solid
    rt::Instance* block_at(double dx, double dy) const;
    bool touches(const rt::Kind* kind) const;
    bool touches(const char* kind) const;  // a kind still to be built, by its pending name
    bool in_liquid() const;
    bool pad_connected() const;
    void update_bl();
    void make_current_block(rt::Instance* b);
    void play_here(const char* sound, double pitch = 1) const;

    void catch_surfaces();
    bool probe_right(double d);
    bool probe_left(double d);
    bool probe_down(double d);
    bool probe_up(double d, double f);
    void walk_surfaces();
    void corner_wall_mm1();
    void corner_floor_mm1();
    void corner_wall_mm_1();
    void corner_floor_mm_1();
    void jump_timing();
    void jump_starts();
    void end_step_items();
    void contact_hit();
    bool hurts_by_contact(const rt::Instance& member) const;
    void set_orbital_timer();

    double target_ = 0;
};

class voltpug : public catbody {
public:
    voltpug() : catbody(0) {}
};

class roadkillcat : public catbody {
public:
    roadkillcat() : catbody(1) {}
};

// The bosses whose touch hurts even while they are stunned.
bool hurts_while_stunned(const rt::Instance& en);

}  // namespace zw
