#include "levels/hazards/plava.hpp"

#include <cmath>
#include <string>

#include "game/by_name.hpp"
#include "levels/terrain/block.hpp"
#include "levels/vortex.hpp"
#include "players/cats.hpp"
#include "players/hurtplayer.hpp"
#include "runtime/collision/space.hpp"

namespace zw {

namespace {

constexpr double kCell = 16;

}  // namespace

void plava::on_create() {
    sprite_index = sprite_id(eng(), "plava");
    alarm[kSpreadAlarm] = kFirstSpread;
    choose_look();
}

bool plava::lava_at(double dx, double dy) const {
    const rt::Kind* k = kind_for<plava>(eng());
    return k && eng().space().place_meeting(*this, x + dx, y + dy, k);
}

bool plava::block_box(double dx, double dy) const {
    const rt::Kind* k = kind_for<block>(eng());
    return k && eng().space().place_meeting(*this, x + dx, y + dy, k);
}

bool plava::block_point(double px, double py) const {
    const rt::Kind* k = kind_for<block>(eng());
    return k && eng().space().collision_point(px, py, k, true, nullptr) != nullptr;
}

void plava::set_look(const char* sprite, bool mirror) {
    sprite_index = sprite_id(eng(), sprite);
    if (mirror && !mirrored()) {
        image_xscale = -1;
        x += kCell;
    } else if (!mirror && mirrored()) {
        image_xscale = 1;
        x -= kCell;
    }
    eng().space().refresh(*this);
}

// First rule that holds. The right-hand tests move the box one pixel further than the left-hand
// ones, as the art was laid out.
void plava::choose_look() {
    if (lava_at(0, -kCell) || block_box(0, -kCell)) {
        set_look("plavafall", false);
        return;
    }
    const bool lava_r = lava_at(kCell + 1, 0), lava_l = lava_at(-kCell, 0);
    const bool block_r = block_box(kCell + 1, 0), block_l = block_box(-kCell, 0);
    if ((lava_r && lava_l) || (lava_r && block_l) || (block_r && lava_l)) set_look("plavatop", false);
    else if (lava_r && !lava_l && !block_l) set_look("plavacorner", true);
    else if (lava_l && !lava_r && !block_r) set_look("plavacorner", false);
}

void plava::on_alarm(int n) {
    if (n == kSpreadAlarm) spread();
    else if (n == kLookAlarm && eng().fps_real > kLookFps) choose_look();
}

// A new piece goes where the rule says, but never into a cell that lava fills already: a mirrored
// corner tests the cell below itself yet pours into the one below its right-hand neighbour, and
// without this test it would pile pieces into that cell on every run once it is full.
void plava::pour(double nx, double ny) {
    rt::Engine& e = eng();
    rt::Kind* k = kind_for<plava>(e);
    if (!k || e.space().collision_rectangle(nx + 1, ny + 1, nx + kCell - 2, ny + kCell - 2, k, false, nullptr)) return;
    e.create(k, nx, ny);
}

void plava::spread() {
    rt::Engine& e = eng();
    if (const rt::Instance* v = first_for<vortex>(e); v && y < v->y - kBehindVortex) {
        destroy();
        return;
    }
    alarm[kLookAlarm] = 1;
    alarm[kSpreadAlarm] = 15 + e.random.random(30);
    if (y >= e.room_height || x <= 0 || x >= e.room_width) {
        destroy();
        return;
    }
    if (e.fps_real <= kSpreadFps) return;
    // Every probe is taken from the origin, whichever way the piece is turned.
    const double ox = x, oy = y;
    if (!block_point(ox, oy + kCell + 1) && !lava_at(0, kCell)) pour(ox, oy + kCell);
    if (!block_point(ox, oy + kCell + 1)) return;  // sideways only on a floor
    if (!mirrored()) {
        if (!block_point(ox + kCell + 1, oy) && !lava_at(kCell, 0)) pour(ox + kCell, oy);
        if (!block_point(ox - 1, oy) && !lava_at(-kCell, 0)) pour(ox - kCell, oy);
    } else {
        if (!block_point(ox + 1, oy) && !lava_at(1, 0)) pour(ox, oy);
        if (!block_point(ox - kCell - 1, oy) && !lava_at(-kCell - 1, 0)) pour(ox - 2 * kCell, oy);
    }
}

void plava::on_step() {
    rt::Engine& e = eng();
    for (int player = 0; player < 2; ++player)
        if (rt::Instance* body = cat_body(e, player); body && e.overlaps(*this, *body))
            hurtplayer(*this, cat_kinds(player).name);
}

void plava::fields(rt::FieldSink& f) const {
    const rt::SpriteInfo* s = sprite();
    f.add("look", s ? s->name : std::string());
    f.add("mirrored", mirrored());
}

RT_KIND(plava, rt::Instance);

}  // namespace zw
