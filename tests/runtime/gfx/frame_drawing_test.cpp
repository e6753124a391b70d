#include <gtest/gtest.h>

#include "runtime/gfx/frame_drawing.hpp"

namespace rt {
namespace {

TEST(FrameDrawing, WorldGoesThroughTheViewIntoItsSurfaceAndGuiOverTheScreen) {
    SpriteBank bank;
    Renderer r(bank, 80, 40);
    RendererFrameDrawing d(r);
    int vsurf = r.surface_create(36, 18);
    d.set_view_surface(vsurf);
    View v;
    v.enabled = true;
    v.x = 100; v.y = 0; v.w = 36; v.h = 18;
    v.port_x = 0; v.port_y = 0; v.port_w = 36; v.port_h = 18;

    d.begin_world(v);
    r.set_colour(rgb(255, 0, 0));
    r.draw_rectangle(100, 0, 101, 1, false);  // the view's corner in the room
    r.surface_set_target(vsurf);              // a draw event forgetting to reset its target
    d.end_world();
    r.set_gui_layer(GuiLayer{40, 20, 2, 2, 0, 0});
    d.begin_gui();
    r.set_colour(rgb(0, 255, 0));
    r.draw_rectangle(39, 19, 39, 19, false);  // the GUI layer's last unit: the screen's corner
    d.end_gui();
    EXPECT_EQ(r.surface_image(vsurf)->at(0, 0), 0xFFFF0000u);
    EXPECT_EQ(r.screen().at(79, 39), 0xFF00FF00u);
    EXPECT_EQ(r.screen().at(0, 0), 0xFF000000u);

    // Next frame, the surface lost: the world falls back to the screen instead of vanishing, and
    // the target the last frame left pushed is gone.
    r.lose_all_surfaces();
    d.begin_world(v);
    r.set_colour(rgb(0, 0, 255));
    r.draw_rectangle(100, 0, 100, 0, false);
    d.end_world();
    EXPECT_EQ(r.screen().at(0, 0), 0xFF0000FFu);
}

}  // namespace
}  // namespace rt
