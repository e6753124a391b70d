#pragma once
// The camera object. Its position is the camera's top-left corner; its alarm 0 asks for the ground
// cache to be repainted. Only the state that the stage objects and generators touch is here, with
// a plain camera (the view put on its position) and the ground painted straight into the world;
// the following camera, the ground cache, the world draw pass and the HUD build on it.
#include "runtime/core/engine.hpp"

namespace zw {

class guicontrol : public rt::Instance {
public:
    double rdo = 0;
    double redrawground = 0;  // 1: the ground cache is repainted at the next GUI draw
    double tran = 0.15, fadetowhite = 0;
    double grx = 0, gry = 0;  // the view position the ground cache was last painted for
    double timelimit = 9999;  // the box clock, in frames (box only)

    // The ground cache as the parking pass checks it. The ground is painted straight into the world
    // for now, so a cache that fits the view always stands.
    bool ground_cache_exists() const { return true; }
    double ground_cache_width() const { return eng().view.w + 720; }
    double ground_cache_height() const { return eng().view.h + 352; }

    void on_create() override;
    void on_alarm(int n) override;
    void on_end_step() override;
    void on_draw() override;
    void fields(rt::FieldSink& f) const override;
};

// Asks for the ground cache to be repainted next frame (the camera's alarm 0), if there is a camera.
void request_ground_redraw(rt::Engine& e);

}  // namespace zw
