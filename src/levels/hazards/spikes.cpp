/*
 * Hands each overlapping cat's kind name to hurtplayer on every step; a missing body is skipped,
 * and both cats can be reported in one step.
 */
#include "levels/hazards/spikes.hpp"

#include "game/by_name.hpp"
#include "players/cats.hpp"
#include "players/hurtplayer.hpp"

namespace zw {

void spikes::on_create() { sprite_index = sprite_id(eng(), "spikes"); }

void spikes::on_step() {
    rt::Engine& e = eng();
    for (int player = 0; player < 2; ++player)
        if (rt::Instance* body = cat_body(e, player); body && e.overlaps(*this, *body))
            hurtplayer(*this, cat_kinds(player).name);
}

RT_KIND(spikes, rt::Instance);

}  // namespace zw
