#include "players/fireshield.hpp"

#include "game/by_name.hpp"

namespace zw {

void fireshield::on_create() {
    sprite_index = sprite_id(eng(), "fireshield");
    alarm[kBurnAlarm] = 30;
}

RT_KIND(fireshield, rt::Instance);

}  // namespace zw
