/*
 * Keeps the cannon on the lead tank while two independent alarms run it: one picks new barrel
 * angles, the other tells the code. Between ticks the telling lives in `shooting`, `shot` and
 * `show`. Creation sets only the turn alarm, so the telling waits for `start_telling` and then
 * re-arms itself until the places are told or the safe is found open.
 */
#include "enemies/forest/bosscannon1.hpp"

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "enemies/forest/bosstank1.hpp"
#include "enemies/forest/forestbosssafe.hpp"
#include "enemies/forest/kronklesaw.hpp"
#include "game/by_name.hpp"
#include "game/chance.hpp"

namespace zw {

namespace {

constexpr double kStartRoto = -30;
constexpr double kTurnEvery = 30;  // + random(30)
constexpr double kDx = 54, kDy = 10;  // on the lead tank
constexpr int kLaunchPriority = 57;

}  // namespace

void bosscannon1::on_create() {
    setup("bosscannon1", kStartRoto);
    alarm[kTurn] = kTurnEvery + eng().random.random(kTurnEvery);
}

void bosscannon1::on_step() {
    if (const rt::Instance* tank = first_for<bosstank1>(eng())) {
        x = tank->x + kDx;
        y = tank->y + kDy;
    }
    turn_barrel();
}

void bosscannon1::start_telling(const SawTiming& t) {
    alar = t.alar;
    alarm[kTell] = t.first;
}

void bosscannon1::on_alarm(int n) {
    rt::Engine& e = eng();
    if (n == kTurn) {
        // Aims between -36 and -1 degrees. At half a degree a frame a wide turn can outlast the
        // alarm, so a new angle may come before the old one is reached.
        roto = -1 - e.random.random(35);
        alarm[kTurn] = kTurnEvery + e.random.random(kTurnEvery);
    } else if (n == kTell) {
        tell();
    }
}

void bosscannon1::tell() {
    rt::Engine& e = eng();
    const auto* safe = first_typed<forestbosssafe>(e);
    // Returning without setting the alarm is what stops the ticks; the cleared marks leave the
    // next cycle a fresh start.
    if (safe && safe->open == 1) {
        show[0] = show[1] = show[2] = kUntold;
        shot = shooting = 0;
        return;
    }
    if (shooting == 0) {
        std::vector<int> untold;
        for (int p = 1; p <= 3; ++p)
            if (mark(p) == kUntold) untold.push_back(p);
        shot = 0;
        if (!untold.empty()) {
            // `roll` counts from 1, hence the 1 taken off to index the list.
            const int pick = untold[static_cast<std::size_t>(roll(e.random, static_cast<double>(untold.size())) - 1)];
            shooting = pick;
            const std::string code = safe ? safe->code : "";
            // The character '4' becomes 4 saws. Without a safe or a three-character code the place
            // is told with no saws.
            shot = code.size() == 3 ? code[static_cast<std::size_t>(pick - 1)] - '0' : 0;
        }
    }
    for (int p = 1; p <= 3; ++p) {
        if (p == shooting) show[p - 1] = kTelling;
        else if (show[p - 1] == kTelling) show[p - 1] = kTold;
    }
    // A digit of 2 fires on two ticks; the third finds `shot` at 0 and frees `shooting`, and the
    // fourth picks the next place.
    if (shot == 0) shooting = 0;
    else fire_saw();
    // A place still being told counts as open, so one more tick follows the last place: it finds
    // nothing untold, turns that mark to told and resets the cycle.
    bool open_marks = false;
    for (double m : show) open_marks = open_marks || m < kTold;
    if (open_marks) {
        alarm[kTell] = alar;
    } else {
        show[0] = show[1] = show[2] = kUntold;
        shot = shooting = 0;
    }
}

void bosscannon1::fire_saw() {
    rt::Engine& e = eng();
    // The shot leaves opposite the sprite's angle: a barrel at -30 fires at 150, up and to the
    // left.
    const double d = image_angle + 180;
    const Point m = muzzle(d);
    play_sound_at(e, "sawlaunch", x, y, kLaunchPriority);
    if (rt::Instance* saw = create_for<kronklesaw>(e, m.x, m.y); saw && saw->alive()) saw->motion_set(d, kSawSpeed);
    shot -= 1;
    fire_animation();
    e.trace("boss", {{"what", "saw"}, {"place", shooting}, {"left", shot}});
}

void bosscannon1::fields(rt::FieldSink& f) const {
    f.add("show1", show[0]);
    f.add("show2", show[1]);
    f.add("show3", show[2]);
    f.add("shooting", shooting);
    f.add("shot", shot);
    f.add("alar", alar);
    f.add("roto", roto);
}

RT_KIND(bosscannon1, rt::Instance);

}  // namespace zw
