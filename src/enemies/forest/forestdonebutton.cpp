/*
 * Each step carries the button along with the safe, then tests for a shot. A press joins the
 * digits into a string, compares it with the safe's code and uses up one shot, even when the code
 * is wrong or there is no safe.
 */
#include "enemies/forest/forestdonebutton.hpp"

#include <string>

#include "enemies/forest/forestbosssafe.hpp"
#include "enemies/forest/forestdigit.hpp"
#include "game/by_name.hpp"

namespace zw {

namespace {

constexpr double kSoundBelow = 15;

}  // namespace

void forestdonebutton::on_create() {
    sprite_index = sprite_id(eng(), "forestdonebutton");
    image_speed = 0;
    image_index = 0;
}

void forestdonebutton::on_step() {
    rt::Engine& e = eng();
    auto* safe = first_typed<forestbosssafe>(e);
    if (safe) {
        x = safe->x + kDx;
        y = safe->y + kDy;
    }
    // Frame 0 is restored every step, so the pressed frame 1 lasts one step unless another shot
    // lands.
    image_index = 0;
    if (!visible || !shot_path_touches(*this)) return;
    play_sound_at(e, "donebutton", x, y + kSoundBelow, kPressPriority);
    std::string entered;
    // Digits join in the order forest_digits gives them: 4, 0, 7 become "407".
    for (const forestdigit* d : forest_digits(e)) entered += static_cast<char>('0' + static_cast<int>(d->digit));
    if (safe && entered == safe->code) safe->open_up(x, y);
    image_index = 1;
    play_sound_at(e, "donebutton", x, y, kPressPriority);
    remove_one_shot(*this);
}

RT_KIND(forestdonebutton, lockonparent);

}  // namespace zw
