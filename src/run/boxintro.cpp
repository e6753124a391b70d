/*
 * Drops the level's entry box and draws the marker it leaves behind. Each step moves the box
 * through its stages, told apart by visible and the kDrop alarm: hidden, waiting, then falling
 * with a trail of fire. entry_box_lands decides from the room, the height in the view and contact
 * whether the fall ends, and land then creates the cats and the marker and destroys the box.
 */
#include "run/boxintro.hpp"

#include "game/by_name.hpp"
#include "game/drawing.hpp"
#include "game/globals.hpp"
#include "game/pending_kinds.hpp"
#include "levels/terrain/block.hpp"
#include "players/molotovfire.hpp"
#include "players/catbody.hpp"
#include "run/cosmetic.hpp"
#include "run/fadeout.hpp"
#include "run/gamecontrol.hpp"
#include "runtime/audio/mixer.hpp"
#include "runtime/audio/sound_bank.hpp"
#include "runtime/collision/space.hpp"
#include "view/guicontrol.hpp"
#include "levels/liquids/sewage.hpp"

namespace zw {

bool entry_box_lands(std::string_view room, double y, const rt::View& view, bool touching) {
    if (!touching) return false;
    // With the view's top at 100, contact at y 228 or lower down stops the box in any room.
    if (y >= view.y + 128) return true;
    if (room == "forestboss") return true;
    const bool hell = room == "hellboss" || room == "hell1" || room == "hell2";
    // Hell rooms accept contact sooner, past 80 rather than from 128; at exactly 80 the box still
    // falls.
    return hell && y > view.y + 80;
}

void boxintro::on_create() {
    sprite_index = sprite_id(eng(), "boxintro");
    visible = false;
    y -= 16;
    if (auto* cam = eng().first<guicontrol>()) {
        cam->x = x - 180;
        cam->y = y;
    }
    fire.clear();
    ang = 0;
}

void boxintro::on_step() {
    rt::Engine& e = eng();
    if (!level_live(e)) return;
    // Being visible marks the wait as begun, so the alarm is set once and not again on later
    // steps.
    if (!visible) {
        visible = true;
        alarm[kDrop] = kDropFrames;
        return;
    }
    if (alarm[kDrop] > 0) return;  // still waiting to drop

    sprite_index = sprite_id(e, "boxfallin");
    trail_fire();
    set_vspeed(kFallSpeed);

    const rt::View& v = e.view;
    // Reaching the last 16 pixels of the view counts as contact, so a box over a pit still lands:
    // in a 270-high view that is 254 down, well past 128.
    const bool touching = e.space().place_meeting(*this, x, y, rt::kind_of<block>()) ||
                          touches_for<sewage>(*this) ||
                          y >= v.y + v.h - 16;
    if (entry_box_lands(e.room_name(), y, v, touching)) land();
}

void boxintro::on_alarm(int n) {
    if (n != kDrop) return;
    play_sound(eng(), "fireexplosion", 99);
    visible = true;
}

// A patch follows just under the box; each time the box has fallen clear of it a fresh one is
// started, so burning patches are left all the way down.
void boxintro::trail_fire() {
    rt::Engine& e = eng();
    rt::Instance* patch = fire.get(e);
    const rt::Kind* fire_kind = kind_for<molotovfire>(e);
    if (!fire_kind) return;
    if (patch && patch->is(fire_kind)) {
        patch->x = x;
        patch->y = y + 16;
        // The patch was moved by hand, so the collision space is refreshed before the overlap test
        // below.
        e.space().refresh(*patch);
    } else {
        patch = create_for<molotovfire>(e, x, y);
        fire = Ref<>::to(patch);
    }
    if (patch && !e.overlaps(*this, *patch)) {
        patch = create_for<molotovfire>(e, x, y);
        // The patch left behind stays where it is; fire now names the new one, and only that is
        // moved.
        fire = Ref<>::to(patch);
    }
}

void boxintro::land() {
    rt::Engine& e = eng();
    const GameGlobals& g = glob();
    set_vspeed(0);
    e.create<cosmstockexplosion>(x, y);
    if (g.p[0].live > 0) e.create<voltpug>(x + 8, y - 8);
    if (g.players == 2 && g.p[1].live > 0) e.create<roadkillcat>(x, y - 8);
    play_sound(e, "voltpugdie", 99);
    lift_fade_covers(e);
    // Copied before destroy, so the marker is built from plain values and not from a box already
    // gone.
    const double bx = x, by = y, a = ang;
    destroy();
    if (auto* marker = e.create<gogo>(bx, by - 16)) marker->ang = a;
}

void boxintro::fields(rt::FieldSink& f) const {
    f.add("fire", fire.id());
    f.add("ang", ang);
    f.add("visible", visible);
}

RT_KIND(boxintro, rt::Instance);

// ---------------------------------------------------------------- the GO marker

void gogo::on_draw() {
    rt::Engine& e = eng();
    rt::Random& r = e.random;
    // Every random value is drawn whether or not anything is drawn, so that a run with a screen and
    // one without go on with the same random sequence.
    const double arrow_dx = r.random(3);
    struct Shout {
        double x, y, xs, ys, angle;
        rt::Colour colour;
    } shouts[2];
    for (Shout& s : shouts) {
        s.x = x - 16 - r.random(2);
        s.y = y - 52 - r.random(3);
        s.xs = 0.8 + r.random(0.2);
        s.ys = 0.8 + r.random(0.2);
        s.angle = r.random(25);
        // The declarators are evaluated left to right, so the three draws keep a fixed order; each
        // value fits in eight bits and cannot spill into its neighbour.
        const auto red = static_cast<rt::Colour>(r.random(255)), green = static_cast<rt::Colour>(r.random(255)),
                   blue = static_cast<rt::Colour>(r.random(255));
        s.colour = red << 16 | green << 8 | blue;
    }

    rt::Renderer* rr = renderer(e);
    if (!rr) return;
    if (const int pointer = sprite_id(e, "goalpr"); pointer >= 0)
        rr->draw_sprite_ext(pointer, 1, x + arrow_dx, y, 1, 1, 90 + ang, rt::kWhite, 1);
    // The arrow is already drawn, so a missing font costs only the shout, and no renderer state
    // has been changed yet.
    const rt::Font* f = font(glob().font1);
    if (!f) return;
    const rt::Font* before = rr->font();
    const rt::HAlign halign = rr->halign();
    const rt::VAlign valign = rr->valign();
    const rt::Colour tint = rr->colour();
    rr->set_font(f);
    rr->set_halign(rt::HAlign::center);
    rr->set_valign(rt::VAlign::middle);
    for (const Shout& s : shouts) {
        rr->set_colour(s.colour);
        rr->draw_text_transformed(s.x, s.y, "GOGOGOGAEH", s.xs, s.ys, s.angle);
    }
    rr->set_font(before);
    rr->set_halign(halign);
    rr->set_valign(valign);
    rr->set_colour(tint);
}

RT_KIND(gogo, rt::Instance);

}  // namespace zw
