#include "players/poptartrainbow.hpp"

#include "enemies/enemyparent.hpp"
#include "game/by_name.hpp"
#include "game/drawing.hpp"
#include "players/cats.hpp"
#include "players/enemyshot.hpp"
#include "runtime/collision/space.hpp"

namespace zw {

namespace {

constexpr double kTremble = 1;     // px either way about its start y

}  // namespace

void poptartrainbow::on_create() {
    contract(kDamage);
    sprite_index = sprite_id(eng(), "poptartrainbow");
    image_xscale = kScale;
    link.clear();
    handed.clear();
    alarm[kTakeLink] = 1;
}

void poptartrainbow::on_alarm(int n) {
    if (n == kTakeLink) link = handed;
}

bool poptartrainbow::on_a_cat() const {
    const rt::Engine& e = eng();
    for (int p = 0; p < 2; ++p) {
        const rt::Kind* body = own_kind(e, cat_kinds(p).body);
        if (body && e.space().place_meeting(*this, x, y, body)) return true;
    }
    return false;
}

void poptartrainbow::on_end_step() {
    rt::Engine& e = eng();
    y = ystart - kTremble + e.random.random(2 * kTremble);
    image_yscale -= kThinning;
    if (image_yscale < 0) {
        destroy();
        return;
    }
    if (on_a_cat()) return;
    if (auto* en = dynamic_cast<enemyparent*>(sweep())) hit(*en);
}

// The segment's own hit, on any member of the family: ordinary blood from a segment at rest (never
// the syringe's), the fork bolt without enemyshot's limits, the damage and a number, no stun.
void poptartrainbow::hit(enemyparent& en) { direct_hit(*this, en, {dam, 1, true, false, true, source_of(*this)}); }

void poptartrainbow::on_draw() {
    rt::Engine& e = eng();
    rt::Renderer* r = renderer(e);
    const rt::Instance* before = link.get(e);
    if (!r || !before) return;
    const double h = kBandHalf * image_yscale;
    r->draw_sprite_pos(sprite_id(e, "rainbowband"), image_index, before->x, before->y - h, x, y - h, x, y + h,
                       before->x, before->y + h, image_alpha);
}

void poptartrainbow::fields(rt::FieldSink& f) const {
    parentamo::fields(f);
    f.add("link", link.id());
}

RT_KIND(poptartrainbow, parentamo);

}  // namespace zw
