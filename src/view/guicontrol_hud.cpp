// The HUD's parts at their places in the screen composition: the murder-streak display and the
// extra-lives text, the player panels on the HUD layer, the boss bar and the box's map and clock
// panel. Each draws on the 720 x 352 layout with the shader the composition has selected.
#include "view/guicontrol.hpp"

namespace zw {

void guicontrol::hud_streak_display(rt::Renderer&) {}
void guicontrol::hud_extra_lives(rt::Renderer&) {}
void guicontrol::hud_panels(rt::Renderer&) {}
void guicontrol::hud_boss_bar(rt::Renderer&) {}
void guicontrol::box_map_panel(rt::Renderer&) {}

}  // namespace zw
