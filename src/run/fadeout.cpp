#include "run/fadeout.hpp"

namespace zw {

void fadeout::on_create() {
    deplete = 0;
    image_alpha = 1;
}

void fadeout::fields(rt::FieldSink& f) const {
    f.add("deplete", deplete);
    f.add("image_alpha", image_alpha);
}

RT_KIND(fadeout, rt::Instance);

void lift_fade_covers(rt::Engine& e) {
    e.with<fadeout>([](fadeout& f) { f.deplete = 1; });
}

}  // namespace zw
