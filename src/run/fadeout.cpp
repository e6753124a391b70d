/*
 * Holds a black rectangle over the view and, once told to lift, thins it by 0.1 a pass until it
 * destroys itself; fading goes on without a renderer, which only the painting needs.
 */
#include "run/fadeout.hpp"

#include <algorithm>

#include "game/by_name.hpp"
#include "game/pass_draw.hpp"

namespace zw {

void fadeout::on_create() {
    deplete = 0;
    image_alpha = 1;
}

void fadeout::fields(rt::FieldSink& f) const {
    f.add("deplete", deplete);
    f.add("image_alpha", image_alpha);
}

void fadeout::run_draw(const PassDraw& k) {
    for (rt::Instance* f : instances_for<fadeout>(k.e)) {
        if (!f->alive()) continue;
        const bool deplete = real_field(*f, "deplete").value_or(0) == 1;
        if (deplete && f->image_alpha > 0) f->image_alpha = std::max(0.0, f->image_alpha - 0.1);
        // Ten subtractions of 0.1 from 1 leave about 1.4e-16, not 0; the tolerance ends the cover
        // on that tenth pass.
        if (deplete && f->image_alpha <= 1e-9) {
            k.e.destroy(*f);
            continue;
        }
        if (k.r) fill_rect(*k.r, k.vx, k.vy, k.vx + k.vw, k.vy + k.vh, rt::kBlack, f->image_alpha);
    }
}

RT_KIND(fadeout, rt::Instance);

void lift_fade_covers(rt::Engine& e) {
    e.with<fadeout>([](fadeout& f) { f.deplete = 1; });
}

}  // namespace zw
