#include "runtime/gfx/frame_drawing.hpp"

namespace rt {

void RendererFrameDrawing::begin_world(const View& view) {
    r_.begin_frame();
    int target = r_.surface_exists(view_surface_) ? view_surface_ : -1;
    View v = view;
    if (!v.enabled) {
        // Without a view the room is drawn one to one from its origin.
        const Image* img = target < 0 ? &r_.screen() : r_.surface_image(target);
        v.x = v.y = 0;
        v.w = v.port_w = img->width;
        v.h = v.port_h = img->height;
        v.port_x = v.port_y = 0;
        v.angle = 0;
    }
    r_.begin_view(v, target);
}

}  // namespace rt
