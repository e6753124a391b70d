#include "startup/savecontroller.hpp"

#include "runtime/io/console.hpp"
#include "runtime/io/file_system.hpp"
#include "startup/globals.hpp"
#include "startup/savefile.hpp"

namespace zw {

void savecontroller::on_create() {
    persistent = true;
    lastroom = 3;
    glob().beatgame = 0;
    if (eng().console) eng().console->init();
    eng().next_room();
}

// Whatever else happens at a room start comes first; the save is its last step.
void savecontroller::on_room_start() { save_game(eng()); }

void savecontroller::on_room_end() { lastroom = eng().room(); }

void savecontroller::on_user(int n) {
    if (n == kSaveEvent) save_game(eng());
}

// The plain file never outlives the game; its scrambled twin stays.
void savecontroller::on_game_end() {
    if (eng().files) eng().files->remove(kSaveFile);
}

void savecontroller::fields(rt::FieldSink& f) const { f.add("lastroom", lastroom); }

RT_KIND(savecontroller, rt::Instance);

}  // namespace zw
