#include "players/aimcursor.hpp"

#include <algorithm>

#include "levels/hazards/sawblade.hpp"
#include "enemies/enemyparent.hpp"
#include "enemies/forest/forestkronkle.hpp"
#include "game/by_name.hpp"
#include "game/drawing.hpp"
#include "game/glowtext.hpp"
#include "game/pending_kinds.hpp"
#include "players/catarm.hpp"
#include "players/cats.hpp"
#include "runtime/core/mathx.hpp"
#include "runtime/core/text.hpp"

namespace zw {

namespace {

constexpr double kSpinStep = 5;
constexpr double kStickStep = 8;       // pixels a frame at full deflection
constexpr double kReadoutRise = 8;     // the readout's centre above the cursor's sprite box
constexpr double kStreakGrowth = 0.08;  // readout scale per kill of the streak
constexpr double kStreakTurn = 0.6;     // degrees of turn per kill
constexpr double kStreakCopy = 0.15;    // opacity of the coloured copy per kill

rt::Kind* cursor_kind(const rt::Engine& e, int player) {
    return player == 0 ? kind_for<vpaim>(e) : kind_for<rkaim>(e);
}

// The kind or one of its parents carries the name.
bool of_kind_named(const rt::Instance& i, const char* name) {
    for (const rt::Kind* k = i.kind(); k; k = k->parent)
        if (k->name == name) return true;
    return false;
}

struct Maximum {
    const char* kind;
    double hp;
};
// The health each kind starts with. The astrogator's grows with its size (below).
const Maximum kMaximums[] = {
    {"zombi", 55},     {"squidonfire", 35},  {"slime", 15},       {"toaster", 100},
    {"toast", 50},     {"machinegunwithlegs", 100}, {"gunsquid", 150}, {"crtwithlegs", 150},
    {"binbo", 75},     {"turtle", 55},       {"frog", 55},        {"shrimp", 100},
    {"pukeclaw", 55},  {"puppy", 45},        {"potatoe", 55},     {"cannon", 155},
    {"flyingfrog", 145}, {"ship", 175},      {"rudolph", 120},    {"yaehgurtman", 170},
    {"hector", 200},   {"redbarrel", 45},    {"watermine", 45},   {"exbox", 45},
    {"staticob", 400}, {"sawblade", 300},    {"balloon", 30},     {"chest", 1},
};
constexpr double kAstrogatorMaximum = 85;

}  // namespace

aimcursor* aim_cursor(const rt::Engine& e, int player) {
    const rt::Kind* k = cursor_kind(e, player);
    if (!k) return nullptr;
    for (rt::Instance* i : e.instances_of(k))
        if (auto* c = dynamic_cast<aimcursor*>(i)) return c;
    return nullptr;
}

aimcursor* make_aim_cursor(rt::Engine& e, int player, double x, double y) {
    rt::Kind* k = cursor_kind(e, player);
    auto* c = k ? dynamic_cast<aimcursor*>(e.create(k, x, y)) : nullptr;
    return c && c->alive() ? c : nullptr;
}

std::vector<lockonparent*> lockon_targets(const rt::Engine& e) {
    std::vector<lockonparent*> out;
    for (rt::Instance* i : instances_for<lockonparent>(e))
        if (auto* t = dynamic_cast<lockonparent*>(i)) out.push_back(t);
    return out;
}

bool lockon_eligible(const rt::Instance& t) {
    if (of_kind_named(t, rt::kind_of<forestkronkle>()->name.c_str()) && t.sprite_index < 0) return false;
    if (of_kind_named(t, pending::cowboss) && !t.visible) return false;
    return true;
}

bool switch_eligible(const rt::Instance& t) {
    const rt::Kind* saw = kind_for<sawblade>(t.eng());
    return lockon_eligible(t) && !(saw && t.is(saw));
}

std::optional<double> readout_maximum(const rt::Instance& t) {
    const std::string& name = t.kind()->name;
    if (name == pending::astrogator) return kAstrogatorMaximum * t.image_xscale;
    for (const Maximum& m : kMaximums)
        if (name == m.kind) return m.hp;
    return std::nullopt;
}

void sprite_box_centre(const rt::Instance& i, double& cx, double& cy) {
    cx = i.x;
    cy = i.y;
    if (const rt::SpriteInfo* s = i.sprite()) {
        cx = i.x - s->xorig + s->width * i.image_xscale / 2;
        cy = i.y - s->yorig + s->height * i.image_yscale / 2;
    }
}

void aimcursor::on_create() {
    sprite_index = sprite_id(eng(), kind()->name);
    image_speed = 0;  // the look is chosen every step
    image_index = precision_frame();
    depth = -1;
}

void aimcursor::on_step() {
    rt::Engine& e = eng();
    spin += kSpinStep;
    catarm* arm = cat_arm(e, player);
    if (!arm) {
        destroy();
        return;
    }
    const PlayerGlobals& p = pg();
    if (arm->gprecision == 1 && pad_connected(e, player)) {
        // Outward motion stops once the cursor is at or past an edge, so it can end up to one
        // step beyond it; the place is kept relative to the view, so it rides with the camera.
        const rt::View& v = e.view;
        if ((p.gpxr > 0 && x < v.x + v.w) || (p.gpxr < 0 && x > v.x)) ix += kStickStep * p.gpxr;
        if ((p.gpyr > 0 && y < v.y + v.h) || (p.gpyr < 0 && y > v.y)) iy += kStickStep * p.gpyr;
        x = v.x + ix;
        y = v.y + iy;
    } else if (p.lockonkey == kKeyOn) {
        hold_target();
    } else {
        target.clear();
    }
    if (target.none() && arm->gprecision == 0) {
        destroy();
        return;
    }
    image_index = target.none() ? precision_frame() : lock_frame();
}

// On the target's sprite box, kept inside the view, marking it as held this frame.
void aimcursor::hold_target() {
    if (target.none()) return;
    lockonparent* t = target.get(eng());
    if (!t) {
        target.clear();
        return;
    }
    const rt::View& v = eng().view;
    double cx = 0, cy = 0;
    sprite_box_centre(*t, cx, cy);
    x = rt::clamp(cx, v.x, v.x + v.w);
    y = rt::clamp(cy, v.y, v.y + v.h);
    t->lockontime = kHeldMark;
}

std::optional<std::string> aimcursor::readout(const rt::Engine& e, const lockonparent& t) {
    const rt::Kind* family = kind_for<enemyparent>(e);
    const auto* en = dynamic_cast<const enemyparent*>(&t);
    if (!en || !family || t.kind()->parent != family) return std::nullopt;
    const std::optional<double> most = readout_maximum(t);
    if (!most) return std::nullopt;
    // Three lines: the health, a slash, the maximum.
    return rt::number_text(rt::round_half_away(en->hp)) + "# /#  " + rt::number_text(*most);
}

void aimcursor::on_draw() {
    rt::Engine& e = eng();
    if (sprite_index >= 0 && e.draw_sink)
        e.draw_sink->draw_sprite_ext(sprite_index, image_index, x, y, 1, 1, spin, rt::kWhite, image_alpha);
    if (pg().lockonkey != kKeyOn) return;
    if (const lockonparent* t = target.get(e)) draw_readout(*t);
}

// White, then a copy in a random colour over it; both grow, turn and the copy shows the more the
// longer the murder streak, so a streak of 0 leaves plain white text.
void aimcursor::draw_readout(const lockonparent& t) {
    rt::Engine& e = eng();
    const std::optional<std::string> text = readout(e, t);
    if (!text) return;
    // The turns and the copy's colour are drawn with or without a screen (or the font), so that a
    // run without one keeps step.
    const double streak = glob().murderstreak;
    const double turn = e.random.random(kStreakTurn * streak);
    const int red = static_cast<int>(e.random.irandom(255));
    const int green = static_cast<int>(e.random.irandom(255));
    const int blue = static_cast<int>(e.random.irandom(255));
    const double copy_turn = e.random.random(kStreakTurn * streak);
    rt::Renderer* r = renderer(e);
    const rt::Font* f = font(glob().amofont);
    if (!r || !f) return;
    double cx = x, top = y;
    if (const rt::SpriteInfo* s = sprite()) {
        cx = x - s->xorig + s->width / 2.0;
        top = y - s->yorig;
    }
    const double scale = 1 + kStreakGrowth * streak;
    const DrawStateKeeper keep(*r);
    const TextStateKeeper keep_text(*r);
    r->set_font(f);
    r->set_halign(rt::HAlign::center);
    r->set_valign(rt::VAlign::middle);
    r->set_colour(rt::kWhite);
    r->set_alpha(1);
    r->draw_text_transformed(cx, top - kReadoutRise, *text, scale, scale, turn);
    r->set_colour(rt::rgb(red, green, blue));
    r->set_alpha(std::min(1.0, kStreakCopy * streak));
    r->draw_text_transformed(cx, top - kReadoutRise, *text, scale, scale, copy_turn);
}

void aimcursor::fields(rt::FieldSink& f) const {
    f.add("ix", ix);
    f.add("iy", iy);
    f.add("target", target.id());
    f.add("spin", spin);
}

RT_KIND(vpaim, rt::Instance);
RT_KIND(rkaim, rt::Instance);

}  // namespace zw
