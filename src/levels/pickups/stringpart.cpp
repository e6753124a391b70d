/*
 * Runs the rise, the life and the drawing shared by floating texts, while each kind supplies its
 * words and colour through virtual methods. Creators set the text or amount after creation, so
 * creation itself can't use them. That is why the sound of a general text waits for an alarm,
 * while the two fixed kinds play theirs at once.
 */
#include "levels/pickups/stringpart.hpp"

#include <algorithm>

#include "game/by_name.hpp"
#include "game/chance.hpp"
#include "game/drawing.hpp"
#include "game/globals.hpp"
#include "game/glowtext.hpp"
#include "runtime/core/text.hpp"

namespace zw {

namespace {

constexpr int kCashPriority = 88, kSoundPriority = 70;

}  // namespace

void risingtext::on_step() {
    y -= 1;
    age += 1;
    // The 200th step destroys the text, which has by then risen 200 px.
    if (age >= kLife) destroy();
}

// The fading opacity of the design never shows: the text is drawn fully opaque.
void risingtext::on_draw() {
    // Asked for before the early return, so a kind with random colours uses its random draws even
    // with no renderer or font.
    const rt::Colour c = colour();
    rt::Renderer* r = renderer(eng());
    const rt::Font* f = font(glob().shopfont);
    if (!r || !f) return;
    const DrawStateKeeper keep(*r);
    const TextStateKeeper keep_text(*r);
    r->set_font(f);
    r->set_halign(rt::HAlign::center);
    r->set_valign(rt::VAlign::middle);
    r->set_colour(c);
    r->set_alpha(1);
    r->draw_text(x, y, shown());
}

void notenoughpart::on_create() { play_sound(eng(), "notenoughcash", kCashPriority); }

void lostmoneypart::on_create() { play_sound(eng(), "balloon", kCashPriority); }

// An amount of 12.5 is shown as -$12.50.
std::string lostmoneypart::shown() const { return "-$" + rt::number_text_fixed(amount, 2); }

rt::Colour lostmoneypart::colour() { return random_colour(eng().random); }

void lostmoneypart::fields(rt::FieldSink& f) const {
    risingtext::fields(f);
    f.add("amount", amount);
}

void stringpart::on_create() {
    // This draw is used even when the creator replaces the shade straight afterwards.
    shade = random_colour(eng().random);
    // The wait of one frame lets the creator fill in `isound`, which is still empty here.
    alarm[kSoundAlarm] = 1;
}

void stringpart::on_alarm(int n) {
    if (n == kSoundAlarm && !isound.empty()) play_sound_at(eng(), isound, x, y, kSoundPriority);
}

rt::Colour stringpart::colour() {
    // A colour set from outside (a headless run's --set) may be anything; only 0x000000 to 0xFFFFFF
    // are colours.
    if (sran == 0) return static_cast<rt::Colour>(std::clamp(shade, 0.0, static_cast<double>(0xFFFFFF)));
    return random_colour(eng().random);
}

void stringpart::fields(rt::FieldSink& f) const {
    risingtext::fields(f);
    f.add("strin", strin);
    f.add("shade", shade);
    f.add("sran", sran);
    f.add("isound", isound);
}

stringpart* show_string(rt::Engine& e, double x, double y, const std::string& text, const rt::Colour* shade,
                        const char* sound) {
    auto* s = dynamic_cast<stringpart*>(create_for<stringpart>(e, x, y));
    // The creation may fail or leave a text that is already gone; neither is handed to the caller.
    if (!s || !s->alive()) return nullptr;
    s->strin = text;
    if (shade) {
        // Both fields must change together: with `sran` still 1 the shade would be stored but not
        // used for drawing.
        s->shade = *shade;
        s->sran = 0;
    }
    // A null pointer must not be assigned to a std::string, so it becomes an empty name, which the
    // alarm takes as no sound.
    s->isound = sound ? sound : "";
    return s;
}

RT_KIND(notenoughpart, rt::Instance);
RT_KIND(lostmoneypart, rt::Instance);
RT_KIND(stringpart, rt::Instance);

}  // namespace zw
