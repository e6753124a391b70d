#include "players/counter.hpp"

#include "enemies/enemyparent.hpp"
#include "enemies/enexplosion.hpp"
#include "game/by_name.hpp"
#include "game/drawing.hpp"
#include "game/pass_draw.hpp"
#include "players/catbody.hpp"
#include "players/cats.hpp"
#include "runtime/collision/space.hpp"

namespace zw {

namespace {

constexpr int kSoundPriority = 57;
constexpr double kSoundPitch = 1.5;
// The slash runs across the whole widened view through the enemy.
constexpr double kSlashX = 720, kSlashY = 352;
// Drawn after the world draw pass, so that the white enemy lies over its own drawing.
constexpr double kDepth = -1;

}  // namespace

void counter::on_create() {
    rt::Engine& e = eng();
    contract(0);
    plyr = cat_kinds(0).name;
    width = 0;
    depth = kDepth;
    sprite_index = sprite_id(e, "counter");
    alarm[kBlast] = kBlastFrames;
    play_sound_at(e, "coinget", x, y, kSoundPriority, kSoundPitch);
}

rt::Instance* counter::countered() const {
    const rt::Engine& e = eng();
    const rt::Kind* k = kind_named(e, plyr);
    const auto* body = k ? dynamic_cast<const catbody*>(e.first(k)) : nullptr;
    if (!body) return nullptr;
    rt::Instance* here = e.space().collision_point(x, y, kind_for<enemyparent>(e), true, nullptr);
    return here && here == body->counterwho.get(e) ? here : nullptr;
}

void counter::on_alarm(int n) {
    if (n != kBlast) return;
    create_for<enexplosion>(eng(), x, y);
    destroy();
}

void counter::on_step() {
    if (auto* en = dynamic_cast<enemyparent*>(countered())) enemy_stun(*en, kStun, Ref<>::to(this));
}

void counter::on_draw() {
    rt::Engine& e = eng();
    rt::Renderer* r = renderer(e);
    rt::Instance* en = r ? countered() : nullptr;
    if (en) {
        r->set_flash(rt::kWhite);
        // The ordinary enemies have no drawing of their own (the world draw pass paints them): their
        // sprite as it stands is their drawing.
        if (dynamic_cast<standinenemy*>(en)) draw_as_is(*r, *en, en->image_alpha);
        else e.perform(*en, rt::Ev::draw);
        r->clear_flash();
        const rt::Colour colour = r->colour();
        const double alpha = r->alpha();
        const rt::BlendMode blend = r->blend();
        r->set_colour(rt::kWhite);
        r->set_alpha(1);
        r->set_blend(rt::BlendMode::normal);
        r->draw_line_width(en->x - kSlashX, en->y - kSlashY, en->x + kSlashX, en->y + kSlashY, width);
        r->set_colour(colour);
        r->set_alpha(alpha);
        r->set_blend(blend);
    }
    if (width < kSlashWidth) width += kSlashGrowth;
}

void counter::fields(rt::FieldSink& f) const {
    parentamo::fields(f);
    f.add("width", width);
}

RT_KIND(counter, parentamo);

}  // namespace zw
