/*
 * Gives shootable things their support test, landing, hits, blasts and red flash, and runs the
 * staged explosion of blastcarrier. take_hit only lowers hp and reports the flash; acting on spent
 * hp is left to other calls. For a blastcarrier that is go_off_when_spent, which starts the ring
 * alarm that on_alarm then renews until the last ring.
 */
#include "levels/destructibles/destructible.hpp"

#include "game/by_name.hpp"
#include "game/drawing.hpp"
#include "levels/hazards/hpexplosion.hpp"
#include "players/grenadeexplosion.hpp"
#include "runtime/audio/mixer.hpp"
#include "runtime/collision/space.hpp"

namespace zw {

namespace {

constexpr double kLandReach = 8;
constexpr int kHurtPriority = 65, kHurtHerePriority = 70;

bool sound_playing(const rt::Engine& e, const char* name) {
    rt::Mixer* m = e.audio;
    if (!m) return false;
    const int s = m->bank().find(name);
    return s >= 0 && m->is_sound_playing(s);
}

}  // namespace

bool nothing_below(const rt::Instance& i) { return i.eng().space().place_free(i, i.x, i.y + 1); }

void land_on_block(rt::Instance& i, double dir) {
    i.eng().space().move_contact_solid(i, dir, kLandReach);
    i.set_vspeed(0);
}

bool take_hit(enemyparent& en, HurtSound sound) {
    // hurt is read but not cleared here, so dam is taken again on each call that still finds it at
    // 1.
    if (en.hurt != 1) return false;
    rt::Engine& e = en.eng();
    if (sound == HurtSound::every_frame) play_sound(e, "enemyhurt", kHurtPriority);
    else if (!sound_playing(e, "enemyhurt")) play_sound_at(e, "enemyhurt", en.x, en.y, kHurtHerePriority);
    en.hp -= en.dam;
    return true;
}

void blast(rt::Engine& e, double x, double y, BlastKind kind) {
    if (kind == BlastKind::enemy) create_for<hpexplosion>(e, x, y);
    else create_for<grenadeexplosion>(e, x, y);
}

void big_blast(rt::Engine& e, double x, double y) {
    // The scale is assigned after creation, so it replaces whatever size creation chose.
    if (rt::Instance* b = create_for<hpexplosion>(e, x, y); b && b->alive()) b->image_xscale = b->image_yscale = 2;
}

void blastcarrier::go_off_when_spent(double first_ring) {
    // Once explode is set, later calls return here, so the blast and the first alarm happen a
    // single time.
    if (hp > 0 || explode != 0) return;
    explode = 1;
    visible = false;
    solid = false;
    big_blast(eng(), x + kCentreX, y + kCentreY);
    alarm[kRingAlarm] = first_ring;
}

void blastcarrier::on_alarm(int n) {
    if (n != kRingAlarm) {
        enemyparent::on_alarm(n);
        return;
    }
    // Counted before the ring is blown, so rings 1 and 2 set the alarm again and ring 3 destroys
    // the instance.
    ring += 1;
    blow_ring(static_cast<int>(ring));
    if (ring < kRings) alarm[kRingAlarm] = ring_gap();
    else destroy();
}

void blastcarrier::fields(rt::FieldSink& f) const {
    enemyparent::fields(f);
    f.add("explode", explode);
    f.add("ring", ring);
}

void draw_flashing(const rt::Instance& i, bool flash) {
    rt::Renderer* r = renderer(i.eng());
    if (!r || i.sprite_index < 0) return;
    if (flash) r->set_flash(rt::rgb(255, 0, 0));
    r->draw_sprite_ext(i.sprite_index, i.image_index, i.x, i.y, i.image_xscale, i.image_yscale, i.image_angle,
                       i.image_blend, i.image_alpha);
    // The flash is renderer state and would colour later sprites if left on.
    if (flash) r->clear_flash();
}

}  // namespace zw
