// The camera step: once a frame, after every step and before any drawing, the camera decides where
// the view stands and how large it is, sets the frame's gravity, keeps the cats in the room (and in
// a locked view), asks for a ground refresh when the view jumps or drifts, and places the listener.
#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>

#include "levels/destructibles/balloon.hpp"
#include "levels/hazards/sawblade.hpp"
#include "levels/hazards/watermine.hpp"
#include "enemies/enemyparent.hpp"
#include "enemies/forest/bosstank1.hpp"
#include "enemies/hell/neckmanhead.hpp"
#include "game/by_name.hpp"
#include "game/globals.hpp"
#include "game/pending_kinds.hpp"
#include "levels/cells/room_cells.hpp"
#include "levels/terrain/block.hpp"
#include "levels/vortex.hpp"
#include "players/cats.hpp"
#include "run/boxintro.hpp"
#include "run/gamecontrol.hpp"
#include "runtime/audio/mixer.hpp"
#include "runtime/collision/space.hpp"
#include "runtime/core/mathx.hpp"
#include "runtime/input/input.hpp"
#include "view/guicontrol.hpp"

namespace zw {

namespace {

bool one_of(std::string_view room, std::initializer_list<std::string_view> rooms) {
    return std::find(rooms.begin(), rooms.end(), room) != rooms.end();
}


rt::Instance* cell_at(const rt::Engine& e, const rt::Kind* k, double px, double py) {
    return k ? e.space().collision_point(px, py, k, false, nullptr) : nullptr;
}

rt::Instance* box_cell_of(const rt::Engine& e, const rt::Instance* who) {
    return who ? cell_at(e, kind_for<boxroom>(e), who->x, who->y) : nullptr;
}

double cell_w(const rt::Engine& e, const rt::Instance& c) {
    const rt::Box b = e.bbox(c);
    return b.empty() ? 0 : b.right - b.left + 1;
}
double cell_h(const rt::Engine& e, const rt::Instance& c) {
    const rt::Box b = e.bbox(c);
    return b.empty() ? 0 : b.bottom - b.top + 1;
}

// A uniform value in [lo, hi).
double uniform(rt::Random& r, double lo, double hi) { return lo + r.random(hi - lo); }

// The vortex's shake for a distance: the width of the band of offsets, 0 for none.
double vortex_band(double d) {
    if (d < 25) return 32;
    if (d < 50) return 16;
    if (d < 75) return 12;
    if (d < 100) return 8;
    return 0;
}

double clock_band(double t) {
    if (t <= 300) return 16;
    if (t <= 600) return 12;
    if (t <= 900) return 8;
    if (t <= 1350) return 4;
    return 0;
}

// The enemy-family kinds that may stand in blocks or outside the box's cells (with the hell boss's
// head and neck, which are built and named by type where the list is read). The enemy-hurting
// explosion, named beside them in the design, is no member of the family here.
constexpr std::array<std::string_view, 10> kFreeOfBlocks = {
    pending::walblood, pending::husk,   pending::tutsaw,
    pending::hector,       pending::shrimp,   pending::cannon, pending::flyingfrog,
    pending::rudolph,  pending::flappybirdparasite, pending::yaehgurtman};

}  // namespace

bool guicontrol::width_locked() const { return eng().view.w >= 720; }
bool guicontrol::height_locked() const { return eng().view.h >= 352; }

void guicontrol::on_end_step() {
    rt::Engine& e = eng();
    GameGlobals& g = glob();
    rt::View& v = e.view;
    const std::string_view room = room_;
    const bool box = traits_.box;
    rt::Instance* vp = cat_body(e, 0);
    rt::Instance* rk = cat_body(e, 1);
    rt::Instance* gc = first_for<gamecontrol>(e);
    const bool live = gc && real_field(*gc, "finished2").value_or(0) == 1;
    bool drift = false, jump = false;

    // 1. Gravity: normal, or the box room cell at the view's centre, while the view is not widened.
    g.grav = 0.6;
    g.gravdir = 270;
    if (v.w == 360 && v.h == 176) {
        if (rt::Instance* c = cell_at(e, kind_for<boxroom>(e), x + 180, y + 88)) {
            const double bg = real_field(*c, "boxgrav").value_or(0.6);
            const double bd = real_field(*c, "boxgravdir").value_or(270);
            if (bg != 0.6 || (bd != 270 && e.fps_real > 35)) {
                g.grav = bg;
                g.gravdir = bd;
            }
        }
    }

    // 2. Width and height locks, against the view of the previous frame.
    if (vp && rk) {
        for (rt::Instance* c : {vp, rk}) {
            if (v.w >= 720) c->x = rt::clamp(c->x, v.x, v.x + v.w);
            if (v.h >= 352) c->y = rt::clamp(c->y, v.y, v.y + v.h);
            e.space().refresh(*c);
        }
    }

    // 3. Whether the reference cat's box cell is one cell wide or tall.
    rt::Instance* ref = vp ? vp : rk;
    bool one_wide = false, one_tall = false;
    if (rt::Instance* c = box_cell_of(e, ref)) {
        one_tall = std::round(c->image_yscale) <= 11;
        one_wide = std::round(c->image_xscale) <= 23;
    }

    if (live) {
        // 5. How the two cats stand in the box's cells.
        Split split = Split::none;
        if (vp && rk && box) {
            rt::Instance* a = box_cell_of(e, vp);
            rt::Instance* b = box_cell_of(e, rk);
            if (a && b && a != b) {
                if (a->x != b->x && a->y != b->y) split = Split::diagonal;
                else if (a->y != b->y) split = Split::rows;
                else if (a->x != b->x) split = Split::columns;
            }
        }

        // 6. View size.
        if (vp && rk) {
            const double w = std::abs(vp->x - rk->x), h = std::abs(vp->y - rk->y);
            double width = 360, height = 176;
            const bool widen = split == Split::columns || split == Split::diagonal ||
                               (w > 180 && (split == Split::none || split == Split::rows) && (!box || !one_wide));
            if (widen) {
                rt::Instance* ha = traits_.vertical ? cell_at(e, kind_for<hellroom>(e), vp->x, vp->y) : nullptr;
                rt::Instance* hb = ha ? cell_at(e, kind_for<hellroom>(e), rk->x, rk->y) : nullptr;
                if (ha && hb && ha->x == hb->x) width = v.w;
                else width = std::max(360.0, std::min(360 + w, static_cast<double>(e.room_width)));
            }
            const bool rows_room = one_of(room, {"sewers1", "sewers2", "hell1"});
            const bool grow =
                split == Split::rows || split == Split::diagonal ||
                (h > 88 && (split == Split::none || split == Split::columns) && (!box || !one_tall) && !rows_room) ||
                (rows_room && std::floor(vp->y / 176) != std::floor(rk->y / 176));
            if (grow) {
                height = std::max(176.0, std::min(176 + h, static_cast<double>(e.room_height)));
                if (height >= v.h + 16) jump = true;
            }
            v.w = rt::clamp(width, 360, 720);
            v.h = rt::clamp(height, 176, 352);
        } else if (vp || rk) {
            v.w = 360;
            v.h = 176;
        }

        // 7. Targets.
        rt::Instance *follow = nullptr, *high = nullptr, *column = nullptr;
        if (vp && rk) {
            if (v.w == 360) follow = rk->x > vp->x ? rk : vp;
            else follow = rk->x < vp->x ? rk : vp;
            high = rk->y < vp->y ? rk : vp;
            column = rk->x < vp->x ? rk : vp;
        } else if (vp || rk) {
            follow = high = vp ? vp : rk;
        } else if (rt::Instance* cap = cat_capsule(e, 0)) {
            follow = column = cap;
        } else if (rt::Instance* cap2 = cat_capsule(e, 1)) {
            follow = column = cap2;
        }
        rt::Instance* entry = first_for<boxintro>(e);
        if (entry) {
            follow = entry;
            y = entry->ystart + 8;
        }

        // 8. Follow x.
        rt::Instance* vx = first_for<vortex>(e);
        if (!traits_.zone_boss && !traits_.final_boss && follow && v.w != 720) {
            if (follow->x - 180 > e.room_width - 360) x = e.room_width - 360;
            else if (!traits_.vertical && !box && vx) x = std::max(follow->x - 180, vx->x);
            else x = follow->x - 180;
        }

        // 9. Follow y.
        if (high && !entry && v.h < 352) {
            const bool caught = in_vortex(e, high->x, high->y);
            if ((room == "city1" && !caught) || room == "hell2" || (box && !one_tall)) y = high->y - 112;
        } else if (room == "city1" && entry) {
            y = e.room_height - 352;
        }

        // 10. Drift from the ground cache. Measured from the cache origin plus the margins, so
        // during play it holds in practically every frame and a refresh comes every second frame.
        if (std::abs(x - (grx + 360)) >= v.w * 0.5 || std::abs(y - (gry + 176)) >= v.h * 0.5) drift = true;

        // 11. Flip screens.
        if (one_of(room, {"sewers1", "sewers2", "hell1", "finalboss"})) {
            if (high) {
                if (high->y <= y) {
                    y -= 176;
                    jump = true;
                }
                if (high->y >= y + 176) {
                    y += 176;
                    jump = true;
                }
            }
            if (std::fmod(y, 176) != 0 || x != std::round(x)) {
                y = std::round(y / 176) * 176;
                x = std::round(x);
                drift = true;
            }
        }
        if (traits_.vertical) {
            if (column) {
                if (column->x < x) {
                    x -= 360;
                    jump = true;
                }
                if (column->x > x + 360) {
                    x += 360;
                    jump = true;
                }
            }
            if (std::fmod(x, 360) != 0 || y != std::round(y)) {
                x = std::round(x / 360) * 360;
                y = std::round(y);
                drift = true;
            }
        }

        // 12. Box clamp to the cells the cats stand in.
        if (box) {
            rt::Instance *xc = nullptr, *yc = nullptr;
            bool capsule = false;
            if (vp && rk) {
                xc = vp->x < rk->x ? vp : rk;
                yc = vp->y < rk->y ? vp : rk;
            } else if (vp || rk) {
                xc = yc = vp ? vp : rk;
            } else {
                xc = entry ? entry : cat_capsule(e, 0) ? cat_capsule(e, 0) : cat_capsule(e, 1);
                yc = xc;
                capsule = true;
            }
            rt::Instance* cx = box_cell_of(e, xc);
            rt::Instance* cy = box_cell_of(e, yc);
            if (cx && cy) {
                const double ox = x, oy = y;
                x = std::max(cx->x - 6, std::min(x, cx->x - 6 + cell_w(e, *cx) - 360));
                if (!capsule) y = std::max(cy->y, std::min(y, cy->y + cell_h(e, *cy) - 176));
                if (x != ox || y != oy) drift = true;
            }
        }
    }

    // 13. Shakes, while a cat is about.
    if (vp || rk) {
        if (rt::Instance* vx = first_for<vortex>(e)) {
            const double band = vortex_band(std::hypot(x - vx->x, y - vx->y));
            if (band > 0) {
                x += uniform(e.random, -band, 0);
                if (room != "city1") y += uniform(e.random, -band, 0);
            }
        }
        if (box) {
            const double band = clock_band(timelimit);
            if (band > 0) x += uniform(e.random, -band, band);
            if (timelimit <= 1800 && iquake && e.audio) e.audio->set_gain(iquake, (1800 - timelimit) / 1800, 0);
        }
    }

    // 14. Room limits, against a 176-high view whatever its height.
    if (y < 0) y = 0;
    if (y > e.room_height - 176) y = e.room_height - 176;

    // 15. Boss locks, after the shakes so that a locked x stands still.
    const auto lock_on = [&](const rt::Kind* boss, double dx) {
        if (rt::Instance* b = boss ? e.first(boss) : nullptr) x = b->x + dx;
    };
    if (traits_.final_boss) x = 0;
    else if (room == "forestboss") lock_on(kind_for<bosstank1>(e), 128 - 360);
    else if (room == "sewersboss") lock_on(kind_named(e, pending::cowboss), 80 - 360);
    else if (room == "hellboss") lock_on(kind_for<neckmanhead>(e), -360 + 64);
    else if (room == "cityboss") lock_on(kind_named(e, pending::flappybird), -360 + 112);
    if (traits_.zone_boss) {
        v.w = 360;
        v.h = 176;
    }

    // 16.
    v.x = x;
    v.y = y;

    // 17. Refresh request.
    if (live) {
        const bool backspace = e.input && e.input->key_pressed(rt::Key::backspace);
        if ((((jump && !traits_.final_boss) || drift) && rdo == 0) || backspace) {
            alarm[kRedraw] = 2;
            e.perform(*gc, rt::Ev::alarm, 11);
            gc->alarm[2] = std::min(gc->alarm[2], 1.0);
            rdo = 1;
        }
    }

    // 18. Cats in the room, and in the view of a boss room.
    for (rt::Instance* c : {vp, rk}) {
        if (!c) continue;
        if (c->x < 0) c->x = 8;
        if (c->x > e.room_width) c->x = e.room_width - 16;
        if (c->y > e.room_height) set_cat_hp(*c, -1);
        if (traits_.zone_boss) {
            if (c->x < v.x) c->x = v.x + 8;
            if (c->x > v.x + 360) c->x = v.x + 352;
            if (c->y > v.y + 176) c->y = v.y + 170;
        }
        e.space().refresh(*c);
    }

    // 19. The listener stays at the centre of a 360 x 176 view even when the view is wider.
    if (e.audio) e.audio->set_listener(x + 180, y + 88);

    // 20. Not camera work, but of this step.
    for (PlayerGlobals& p : g.p)
        if (p.amo.get(1).text() == "nothing") p.amo[1] = rt::Value("default");
    // The box's murder-streak rolls and lost time rewards come with the box clock.
    if (live && gc && !traits_.final_boss) enemies_in_blocks();
}

void guicontrol::enemies_in_blocks() {
    rt::Engine& e = eng();
    const rt::Kind* blk = kind_for<block>(e);
    std::vector<const rt::Kind*> free_kinds = {kind_for<neckmanneck>(e), kind_for<neckmanhead>(e), kind_for<sawblade>(e),
                                             kind_for<watermine>(e), kind_for<balloon>(e)};
    for (std::string_view n : kFreeOfBlocks)
        if (const rt::Kind* k = kind_named(e, n)) free_kinds.push_back(k);
    const bool box = traits_.box;
    for (rt::Instance* en : instances_for<enemyparent>(e)) {
        if (!en->alive() || !en->active()) continue;
        if (std::any_of(free_kinds.begin(), free_kinds.end(), [en](const rt::Kind* k) { return k && en->is(k); }))
            continue;
        if (box && !cell_at(e, kind_for<boxroom>(e), en->x, en->y)) {
            en->destroy();
            continue;
        }
        if (!blk) continue;
        if (rt::Instance* b = e.space().instance_place(*en, en->x, en->y, blk)) {
            en->set_speed(0);
            const double dir = rt::point_direction(b->x, b->y, en->x, en->y);
            en->x += rt::lengthdir_x(2, dir);
            en->y += rt::lengthdir_y(2, dir);
            e.space().refresh(*en);
        }
    }
}

}  // namespace zw
