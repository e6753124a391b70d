/*
 * Turns player shots into steps of the code digits. Each step a digit follows the safe, tests the
 * shots' paths and, when touched, advances by one and removes an overlapping shot; drawing then
 * lays the saw cannon's mark over it.
 */
#include "enemies/forest/forestdigit.hpp"

#include "enemies/forest/bosscannon1.hpp"
#include "enemies/forest/forestbosssafe.hpp"
#include "game/by_name.hpp"
#include "game/drawing.hpp"
#include "players/parentamo.hpp"
#include "runtime/collision/space.hpp"
#include "runtime/gfx/renderer.hpp"

namespace zw {

std::vector<forestdigit*> forest_digits(const rt::Engine& e) {
    std::vector<forestdigit*> out;
    // A missing digit gives null, which fails the cast. The result can therefore be shorter than
    // three, and an index into it is not a reliable place.
    for (rt::Instance* i : {first_for<forestdigit1>(e), first_for<forestdigit2>(e), first_for<forestdigit3>(e)})
        if (auto* d = dynamic_cast<forestdigit*>(i)) out.push_back(d);
    return out;
}

bool shot_path_touches(const rt::Instance& target) {
    rt::Engine& e = target.eng();
    const rt::Kind* shots = kind_for<parentamo>(e);
    if (!shots || target.sprite_index < 0) return false;
    const rt::Space& sp = e.space();
    // Testing the whole path catches a shot that crosses a narrow target within one step, with
    // neither end touching it.
    for (const rt::Instance* s : e.instances_of(shots))
        if (sp.collision_line(s->xprevious, s->yprevious, s->x, s->y, target.kind(), true, nullptr) == &target)
            return true;
    return false;
}

void remove_one_shot(rt::Instance& target) {
    rt::Engine& e = target.eng();
    if (rt::Instance* s = e.space().instance_place(target, target.x, target.y, kind_for<parentamo>(e))) e.destroy(*s);
}

void forestdigit::on_create() {
    sprite_index = sprite_id(eng(), "forestdigit");
    image_speed = 0;
    digit = 1;
    // Frames 0 and 1 are the cannon's marks, so the digits 1 to 3 use frames 2 to 4.
    image_index = 1 + digit;
}

void forestdigit::on_step() {
    rt::Engine& e = eng();
    if (const rt::Instance* safe = first_for<forestbosssafe>(e)) {
        x = safe->x + kDx;
        y = safe->y + dy();
    }
    // Refreshed each step because the safe sets `digit` from outside when it locks.
    image_index = 1 + digit;
    // The exit comes after the move, so a hidden digit still keeps its place beside the safe.
    if (!visible || !shot_path_touches(*this)) return;
    play_sound_at(e, "digitclick", x, y, kClickPriority);
    digit = digit >= 3 ? 1 : digit + 1;
    image_index = 1 + digit;
    // Looks for an overlap at the current position, so a shot whose path has already ended beyond
    // the digit flies on.
    remove_one_shot(*this);
}

void forestdigit::on_draw() {
    draw_self();
    const auto* cannon = first_typed<bosscannon1>(eng());
    rt::Renderer* r = renderer(eng());
    if (!cannon || !r || sprite_index < 0) return;
    // The mark is looked up by place, not by the digit shown, and covers it in the same position
    // and scale.
    const double m = cannon->mark(place());
    if (m == bosscannon1::kTelling || m == bosscannon1::kTold)
        r->draw_sprite_ext(sprite_index, m == bosscannon1::kTelling ? 0 : 1, x, y, image_xscale, image_yscale,
                           image_angle, rt::kWhite, image_alpha);
}

void forestdigit::fields(rt::FieldSink& f) const {
    lockonparent::fields(f);
    f.add("digit", digit);
}

RT_KIND(forestdigit1, lockonparent);
RT_KIND(forestdigit2, lockonparent);
RT_KIND(forestdigit3, lockonparent);

}  // namespace zw
