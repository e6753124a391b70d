/*
 * Gives the forest enemies stateless helpers that query the collision space around an instance.
 * wall_or_edge() joins two of these tests into one answer, turn_at_walls() writes the walking
 * direction from it, and face() turns that direction into a mirror scale.
 */
#include "enemies/forest/forest_moves.hpp"

#include "enemies/forest/forestwalker.hpp"
#include "enemies/forest/tear.hpp"
#include "game/by_name.hpp"
#include "levels/terrain/block.hpp"
#include "runtime/audio/mixer.hpp"
#include "runtime/audio/sound_bank.hpp"
#include "runtime/collision/space.hpp"

namespace zw {

bool block_at(const rt::Instance& i, double dx, double dy) {
    const rt::Kind* blk = kind_for<block>(i.eng());
    // With no `block` kind this is false, which wall_or_edge() then reads as missing ground.
    return blk && i.eng().space().place_meeting(i, i.x + dx, i.y + dy, blk);
}

bool free_at(const rt::Instance& i, double dx, double dy) { return i.eng().space().place_free(i, i.x + dx, i.y + dy); }

void settle(rt::Instance& i, double most) { i.eng().space().move_contact_solid(i, i.gravity_direction, most); }

void forestwalker::on_collision(rt::Instance&) {
    // A stunned walker keeps its vertical speed and is not settled here.
    if (stunned != 0) return;
    set_vspeed(0);
    settle(*this, 8);
}

bool wall_or_edge(const rt::Instance& i, double dx, bool by_free) {
    // The second test looks 1 px lower: a free spot there means the ground has ended.
    if (by_free) return !free_at(i, dx, 0) || free_at(i, dx, 1);
    return block_at(i, dx, 0) || !block_at(i, dx, 1);
}

void turn_at_walls(const rt::Instance& i, double& vardir, double reach, bool by_free, bool otherwise) {
    const bool right = wall_or_edge(i, reach, by_free);
    if (right) vardir = -1;
    // With both sides closed, `otherwise` leaves -1 from the right side, while without it the left
    // side overwrites that with 1.
    if ((!otherwise || !right) && wall_or_edge(i, -reach, by_free)) vardir = 1;
}

void face(rt::Instance& i, double vardir) {
    if (vardir > 0) i.image_xscale = 1;
    else if (vardir < 0) i.image_xscale = -1;
}

rt::Instance* cry_tear(rt::Instance& from, double x, double y, double speed, double dir, double pitch, double gain) {
    rt::Engine& e = from.eng();
    rt::Instance* t = create_for<tear>(e, x, y);
    if (t) t->motion_set(dir, speed);
    sound_at(e, "tearpop", x, y, 40, pitch, gain);
    return t;
}

void sound_at(rt::Engine& e, const char* name, double x, double y, int priority, double pitch, double gain) {
    if (!e.audio) return;
    const int s = e.audio->bank().find(name);
    // An unknown sound name is silently skipped.
    if (s < 0) return;
    const rt::SoundHandle h = e.audio->play_at(s, x, y, 50, 200, priority, false);
    // Pitch and gain belong to the started sound, so they are set only once there is a handle.
    if (!h) return;
    if (pitch != 1) e.audio->set_pitch(h, pitch);
    if (gain != 1) e.audio->set_gain(h, gain, 0);
}

}  // namespace zw
