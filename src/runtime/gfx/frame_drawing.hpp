#pragma once
// The renderer's side of the frame's draw phases: the world drawn through the view into the
// view's surface (or the screen), then the GUI layer over the screen.
#include "runtime/core/engine.hpp"
#include "runtime/gfx/renderer.hpp"

namespace rt {

class RendererFrameDrawing : public FrameDrawing {
public:
    explicit RendererFrameDrawing(Renderer& r) : r_(r) {}
    // The surface the view renders into; -1 (the default) or a surface that no longer exists
    // renders it onto the screen.
    void set_view_surface(int surface) { view_surface_ = surface; }
    int view_surface() const { return view_surface_; }

    void begin_world(const View& view) override;
    void end_world() override { r_.end_view(); }
    void begin_gui() override { r_.begin_gui(); }
    void end_gui() override { r_.end_gui(); }

private:
    Renderer& r_;
    int view_surface_ = -1;
};

}  // namespace rt
