#include "view/guicontrol.hpp"

#include "levels/stage.hpp"

namespace zw {

void guicontrol::on_create() {
    rdo = 0;
    redrawground = 0;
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
    grx = eng().view.x;
    gry = eng().view.y;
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
