/*
 * Creates a bossintro at the craft's own position and registers its kind.
 */
#include "enemies/sewers/ufoboss.hpp"

#include "enemies/bossintro.hpp"
#include "game/by_name.hpp"

namespace zw {

void ufoboss::on_create() { create_for<bossintro>(eng(), x, y); }

RT_KIND(ufoboss, rt::Instance);

}  // namespace zw
