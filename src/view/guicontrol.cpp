#include "view/guicontrol.hpp"

#include <algorithm>

#include "levels/stage.hpp"
#include "levels/terrain/block.hpp"
#include "run/gamecontrol_parking.hpp"
#include "runtime/core/mathx.hpp"

namespace zw {

void guicontrol::on_create() {
    rdo = 0;
    redrawground = 0;
    depth = -1e6;  // drawn after everything else in the world
    const std::string& room = eng().room_name();
    if (room == "finalboss") {
        tran = 1;
        fadetowhite = -1;
    }
    y = (room == "hell1" || room == "hell2") ? 352 : 0;
    grx = eng().view.x;
    gry = eng().view.y;
    alarm[0] = 1;
    // An alarm that is not running reads -1: a run controller made first so gets its parking pass
    // three frames later.
    if (rt::Instance* gc = first_named(eng(), "gamecontrol")) gc->alarm[2] += 4;
}

void guicontrol::on_alarm(int n) {
    if (n != 0) return;
    rdo = 0;
    if (eng().room_name() == "finalboss") return;
    redrawground = 1;
    // Parked terrain near the view comes back for the repaint; the hell rooms' flip screens need
    // only their own screen's sides.
    const rt::View& v = eng().view;
    const std::string& room = eng().room_name();
    const double side = room == "hell1" || room == "hell2" ? 16 : 360;
    const double ends = room == "hell1" ? 16 : 176;
    bring_back_blocks_inside(eng(), v.x - side, v.y - ends, v.x + v.w + side, v.y + v.h + ends);
    grx = eng().view.x;
    gry = eng().view.y;
}

void guicontrol::on_end_step() {
    rt::View& v = eng().view;
    v.x = rt::clamp(x, 0, std::max(0.0, eng().room_width - v.w));
    v.y = rt::clamp(y, 0, std::max(0.0, eng().room_height - v.h));
}

// Terrain covers whatever overlaps it, so it is painted last, over the world.
void guicontrol::on_draw() {
    if (eng().draw_sink) draw_blocks(eng(), *eng().draw_sink, 0, 0);
}

void guicontrol::fields(rt::FieldSink& f) const {
    f.add("rdo", rdo);
    f.add("redrawground", redrawground);
    f.add("tran", tran);
    f.add("fadetowhite", fadetowhite);
    f.add("grx", grx);
    f.add("gry", gry);
    if (eng().room_name() == "box") f.add("timelimit", timelimit);
}

RT_KIND(guicontrol, rt::Instance);

void request_ground_redraw(rt::Engine& e) {
    if (auto* g = e.first<guicontrol>()) g->alarm[0] = 1;
}

}  // namespace zw
