#include "startup/savecontroller.hpp"

#include "runtime/io/console.hpp"
#include "startup/globals.hpp"

namespace zw {

void savecontroller::on_create() {
    persistent = true;
    lastroom = 3;
    glob().beatgame = 0;
    if (eng().console) eng().console->init();
    eng().next_room();
}

void savecontroller::on_room_end() { lastroom = eng().room(); }

void savecontroller::fields(rt::FieldSink& f) const { f.add("lastroom", lastroom); }

RT_KIND(savecontroller, rt::Instance);

}  // namespace zw
