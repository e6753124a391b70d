#include "run/gamecontrol_parking.hpp"

#include <cmath>
#include <string>
#include <vector>

#include "game/by_name.hpp"
#include "enemies/hell/neckmanhead.hpp"
#include "enemies/forest/forestkronkle.hpp"
#include "game/globals.hpp"
#include "game/pending_kinds.hpp"
#include "levels/cells/room_cells.hpp"
#include "levels/hazards/forestfire.hpp"
#include "levels/terrain/block.hpp"
#include "levels/vortex.hpp"
#include "players/catbody.hpp"
#include "run/changeparent.hpp"
#include "run/dummy.hpp"
#include "run/gamecontrol.hpp"
#include "run/goal.hpp"
#include "run/staygenerated.hpp"
#include "runtime/collision/space.hpp"
#include "view/guicontrol.hpp"
#include "levels/liquids/sewage.hpp"

namespace zw {

namespace {

// The boss parts that act wherever they are: the pilots, heads and limbs whose fights span more
// than the view.
// (The hell boss's head and neck and the forest pilot, built already, are added by type where the
// list is read.)
constexpr const char* kNeverParked[] = {
    pending::neckmanleg,      pending::neckmanthigh,      pending::flappybirdparasite,
    pending::guyboss,         pending::guybossscreen,   pending::guybosslimb,       pending::guybosslimbwp,
    pending::guybossparasite, pending::guybosstongue,   pending::guybosslimbdebris, pending::guybossmindeye,
    pending::guymind,
};

constexpr double kBlockReach = 64;       // a parked block comes back this near the view
constexpr double kReach = 32;            // anything else: this plus its own size
constexpr double kFinalBossBlockReach = 128;
constexpr double kHectorMargin = 180;    // a long crawler is parked only this much further out
constexpr double kBehindVortex = 64;
constexpr double kWakeSide = 360;
constexpr double kWakeEnds = 360, kWakeEndsBox = 176;
constexpr double kFireFrames = 64;

// Kinds of other subsystems reached by name, resolved once per kind registry (kinds do not change
// after the registry is frozen).
struct Named {
    std::uint64_t registry = 0;  // the registry's serial
    std::vector<char> never;  // by kind number
    const rt::Kind *hector = nullptr, *hectorbody = nullptr, *goal = nullptr, *water = nullptr,
                   *voltpug = nullptr, *roadkillcat = nullptr;
};

const Named& named(const rt::Engine& e) {
    static Named n;
    if (n.registry == e.kinds().serial()) return n;
    const rt::KindRegistry& reg = e.kinds();
    n = Named{};
    n.registry = reg.serial();
    n.never.assign(reg.all().size() + 1, 0);
    std::vector<const rt::Kind*> never = {kind_for<neckmanhead>(e), kind_for<neckmanneck>(e), kind_for<forestkronkle>(e)};
    for (const char* name : kNeverParked) never.push_back(reg.find(name));
    for (const rt::Kind* k : never)
        if (k) n.never[static_cast<std::size_t>(k->number)] = 1;
    n.hector = reg.find(pending::hector);
    n.hectorbody = reg.find(pending::hectorbody);
    n.goal = kind_for<goal>(e);
    n.water = kind_for<water>(e);
    n.voltpug = kind_for<voltpug>(e);
    n.roadkillcat = kind_for<roadkillcat>(e);
    return n;
}

struct Size {
    double w = 0, h = 0;
};
// The instance's sprite size, taken without sign (a mirrored sprite is as wide as any other).
Size sprite_size(const rt::Instance& inst) {
    const rt::SpriteInfo* s = inst.sprite();
    if (!s) return {};
    return {std::fabs(s->width * inst.image_xscale), std::fabs(s->height * inst.image_yscale)};
}

struct Rect {
    double left, top, right, bottom;
};
Rect view_rect(const rt::Engine& e) {
    const rt::View& v = e.view;
    return {v.x, v.y, v.x + v.w, v.y + v.h};
}

// Strictly within `dx` left and right and `dy` above and below the rectangle.
bool near(const Rect& r, double x, double y, double dx, double dy) {
    return r.left - dx < x && x < r.right + dx && r.top - dy < y && y < r.bottom + dy;
}

bool cat_exists(const rt::Engine& e) {
    const Named& n = named(e);
    return (n.voltpug && e.first(n.voltpug)) || (n.roadkillcat && e.first(n.roadkillcat));
}

// The box room cell the camera is in, for the box-water rule: the one holding the centre of the
// camera's rectangle. The camera is clamped into the cell of the cat it follows with only a few
// pixels to spare on its left, so its corner can lie in the neighbouring cell; its centre cannot.
const rt::Instance* camera_cell(const rt::Engine& e) {
    const guicontrol* cam = e.first<guicontrol>();
    if (!cam) return nullptr;
    return e.space().collision_point(cam->x + e.view.w / 2, cam->y + e.view.h / 2, rt::kind_of<boxroom>(),
                                     false, nullptr);
}

void bring_back_near(rt::Engine& e, const Rect& view, double block_reach, bool bounds_included) {
    const int fire = rt::kind_of<forestfire>()->number;
    for (rt::Instance* ph : e.instances_of(rt::kind_of<dummy>())) {
        if (!ph->alive()) continue;
        bool back;
        if (stands_for_block(*ph)) {
            back = bounds_included ? (view.left - block_reach <= ph->x && ph->x <= view.right + block_reach &&
                                      view.top - block_reach <= ph->y && ph->y <= view.bottom + block_reach)
                                   : near(view, ph->x, ph->y, block_reach, block_reach);
        } else {
            const Size s = sprite_size(*ph);
            back = near(view, ph->x, ph->y, kReach + s.w, kReach + s.h);
        }
        if (!back) continue;
        const bool was_fire = ph->original == fire;
        rt::Instance* inst = bring_back(e, *ph);
        // Fires brought back together must not burn in step.
        if (was_fire && inst != ph) inst->image_index = static_cast<double>(e.random.irandom(kFireFrames));
    }
}

void check_ground_cache(rt::Engine& e, gamecontrol& gc) {
    guicontrol* cam = e.first<guicontrol>();
    if (!cam || gc.finished2 != 1) return;
    const rt::View& v = e.view;
    if (cam->ground_cache_exists() || cam->redrawground == 0) {
        const double dx = v.x - cam->grx, dy = v.y - cam->gry;
        const bool left_cache = dx > v.w || dy > v.h - 88 || dx < 0 || dy < 0;
        const bool misfit = std::fabs(cam->ground_cache_width() - (v.w + 720)) > 64 ||
                            std::fabs(cam->ground_cache_height() - (v.h + 352)) > 64;
        if (left_cache || misfit) e.perform(*cam, rt::Ev::alarm, 0);
    }
    if (cam->redrawground == 1) gc.alarm[gamecontrol::kParking] = 2;
}

}  // namespace

bool never_parked(std::string_view kind) {
    if (kind == rt::kind_of<neckmanhead>()->name || kind == rt::kind_of<neckmanneck>()->name ||
        kind == rt::kind_of<forestkronkle>()->name)
        return true;
    for (const char* name : kNeverParked)
        if (kind == name) return true;
    return false;
}

double parking_margin(std::string_view kind) { return kind == pending::hector || kind == pending::hectorbody ? kHectorMargin : 0; }

// The instance forms look the names up once per registry: they run for every instance in a pass.
bool never_parked(const rt::Instance& inst) {
    const Named& n = named(inst.eng());
    const auto k = static_cast<std::size_t>(inst.kind()->number);
    return k < n.never.size() && n.never[k];
}

double parking_margin(const rt::Instance& inst) {
    const Named& n = named(inst.eng());
    const rt::Kind* k = inst.kind();
    return (n.hector && k == n.hector) || (n.hectorbody && k == n.hectorbody) ? kHectorMargin : 0;
}

bool on_stay_marker(const rt::Engine& e, const rt::Instance& inst) {
    const rt::Kind* marker = rt::kind_of<staygenerated>();
    if (!e.first(marker)) return false;
    return e.space().collision_point(inst.x, inst.y, marker, true, nullptr) != nullptr;
}

bool stands_for_block(const rt::Instance& placeholder) {
    return placeholder.original == rt::kind_of<block>()->number && placeholder.is<dummy>();
}

rt::Instance* park(rt::Engine& e, rt::Instance& inst) {
    if (!inst.alive() || inst.is<dummy>()) return &inst;
    const bool terrain = inst.is<block>();
    rt::Instance* ph = e.park(inst, rt::kind_of<dummy>());
    if (ph == &inst) return ph;
    auto* d = static_cast<dummy*>(ph);
    d->shown = d->visible;
    d->visible = false;
    if (terrain) ph->alarm[dummy::kSettleAlarm] = 1;
    else ph->alarm[dummy::kStopAlarm] = 1;
    return ph;
}

rt::Instance* bring_back(rt::Engine& e, rt::Instance& placeholder) {
    auto* d = dynamic_cast<dummy*>(&placeholder);
    const bool shown = d ? d->shown : placeholder.visible;
    rt::Instance* inst = e.unpark(placeholder);
    if (inst != &placeholder) inst->visible = shown;
    return inst;
}

void bring_back_blocks(rt::Engine& e) {
    for (rt::Instance* ph : e.instances_of(rt::kind_of<dummy>()))
        if (ph->alive() && stands_for_block(*ph)) bring_back(e, *ph);
}

void bring_back_blocks_inside(rt::Engine& e, double left, double top, double right, double bottom) {
    // The kinds as this engine knows them, so that rooms built on a registry of their own agree.
    const rt::Kind* placeholder = kind_for<dummy>(e);
    const rt::Kind* terrain = kind_for<block>(e);
    if (!placeholder || !terrain) return;
    for (rt::Instance* ph : e.instances_of(placeholder))
        if (ph->alive() && ph->original == terrain->number && left < ph->x && ph->x < right && top < ph->y &&
            ph->y < bottom)
            bring_back(e, *ph);
}

void park_at_go_live(rt::Engine& e) {
    for (rt::Instance* c : e.instances_of(rt::kind_of<changeparent>()))
        if (c->alive() && !never_parked(*c) && !on_stay_marker(e, *c)) park(e, *c);
}

void parking_pass(rt::Engine& e, gamecontrol& gc) {
    if (gc.finished != 1) return;
    const Rect view = view_rect(e);
    if (gc.traits().final_boss) {
        bring_back_near(e, view, kFinalBossBlockReach, true);
        return;
    }
    bring_back_near(e, view, kBlockReach, false);

    for (rt::Instance* b : e.instances_of(rt::kind_of<block>())) {
        if (!b->alive() || b->is<fallingblock>()) continue;
        const double w = sprite_size(*b).w;
        const bool far = b->x > view.right + w || b->x < view.left - w || b->y < view.top - kReach ||
                         b->y > view.bottom + kReach;
        if (far && !on_stay_marker(e, *b)) park(e, *b);
    }

    const Named& n = named(e);
    const rt::Instance* cell = n.water ? camera_cell(e) : nullptr;
    for (rt::Instance* c : e.instances_of(rt::kind_of<changeparent>())) {
        if (!c->alive() || never_parked(*c) || on_stay_marker(e, *c)) continue;
        if (cell && c->is(n.water) && e.overlaps(*c, *cell)) continue;
        const Size s = sprite_size(*c);
        const double m = parking_margin(*c);
        const double dx = kReach + s.w + m, dy = kReach + s.h + m;
        const bool far = c->x > view.right + dx || c->x < view.left - dx || c->y < view.top - dy ||
                         c->y > view.bottom + dy;
        if (!far) continue;
        if (n.goal && c->kind() == n.goal) {
            c->x = c->xstart;
            c->y = c->ystart;
        }
        park(e, *c);
    }

    check_ground_cache(e, gc);
}

void region_wake_up(rt::Engine& e, const gamecontrol& gc) {
    if (const vortex* vx = e.first<vortex>()) {
        e.activate_kind(rt::kind_of<dummy>());
        // Where the wall has passed nothing comes back: in these rooms it comes from above.
        const bool from_above = gc.traits().vertical || gc.traits().box;
        const double vx_x = vx->x, vx_y = vx->y;
        for (rt::Instance* ph : e.instances_of(rt::kind_of<dummy>())) {
            if (!ph->alive()) continue;
            if (from_above ? ph->y < vx_y - kBehindVortex : ph->x < vx_x - kBehindVortex) e.destroy(*ph);
        }
    }
    if (glob().world == "jungle" || gc.traits().final_boss || gc.finished2 != 1 || !cat_exists(e)) return;
    sleep_far_placeholders(e);
}

void sleep_far_placeholders(rt::Engine& e) {
    e.deactivate_kind(rt::kind_of<dummy>());
    const std::string& room = e.room_name();
    const rt::View& v = e.view;
    const double ends = room == "box" ? kWakeEndsBox : kWakeEnds;
    e.set_active_region(v.x - kWakeSide, v.y - ends, v.w + 2 * kWakeSide, v.h + 2 * ends, true, true);
}

void register_parking(rt::Engine& e) {
    rt::Space& s = e.space();
    if (!s.indexed(rt::kind_of<dummy>())) s.index_family(rt::kind_of<dummy>());
}

}  // namespace zw
