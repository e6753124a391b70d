/*
 * Hangs a mine on a chain of random length and draws the links. Creation sets an alarm, the alarm
 * makes the mine and records its reference and starting height, and drawing reads both, so the
 * chain keeps its length once the mine is gone.
 */
#include "levels/hazards/waterminebase.hpp"

#include <cmath>

#include "game/by_name.hpp"
#include "game/drawing.hpp"
#include "levels/hazards/watermine.hpp"
#include "levels/terrain/block.hpp"
#include "runtime/collision/space.hpp"

namespace zw {

namespace {

constexpr double kChainLengths[] = {96, 48, 64, 80};

}  // namespace

// Its creator turns it upside down afterwards; the test for a block is taken as it stands now.
void waterminebase::on_create() {
    rt::Engine& e = eng();
    sprite_index = sprite_id(e, "waterminebase");
    if (const rt::Kind* blk = kind_for<block>(e); blk && e.space().place_meeting(*this, x, y, blk)) {
        destroy();
        return;
    }
    // The wait gives the creator time to turn the anchor over, since the alarm reads image_yscale
    // to pick the mine's side.
    alarm[kMineAlarm] = 1;
}

void waterminebase::on_alarm(int n) {
    if (n != kMineAlarm) return;
    rt::Engine& e = eng();
    const double d = kChainLengths[e.random.irandom(3)];
    // With y 200 and d 48, scale 1 puts the mine at 152 and scale -1 at 248.
    rt::Instance* m = create_for<watermine>(e, x, y - d * image_yscale);
    if (!m) return;
    mine = Ref<>::to(m);
    miny = m->y;
}

void waterminebase::on_draw() {
    rt::Engine& e = eng();
    rt::Renderer* r = renderer(e);
    if (!r) return;
    if (!mine.none()) {
        const int link = sprite_id(e, "waterminechain");
        const rt::Instance* m = mine.get(e);
        const double frame = m ? std::floor(m->image_index) : 0;
        // Up from a standing anchor, down from a hanging one.
        const double step = image_yscale < 0 ? kLink : -kLink;
        const double reach = std::fabs(y - miny);
        // A reach of 48 gives seven links, at 0 to 42.
        for (double d = 0; d < reach; d += kLink)
            r->draw_sprite_ext(link, frame, x, y + (step < 0 ? -d : d), 1, 1, 0, rt::kWhite, 1);
    }
    // Drawn last, so the anchor covers the first link.
    r->draw_sprite_ext(sprite_index, image_index, x, y, image_xscale, image_yscale, image_angle, image_blend, image_alpha);
}

void waterminebase::fields(rt::FieldSink& f) const {
    f.add("mine", mine.id());
    f.add("miny", miny);
}

RT_KIND(waterminebase, rt::Instance);

}  // namespace zw
