#include "run/dummy.hpp"

#include "run/changeparent.hpp"

namespace zw {

// Any other alarm of the parked instance keeps counting here and, running out, does nothing: what
// it would have done is lost, as the instance is not there to do it.
void dummy::on_alarm(int n) {
    if (n == kSettleAlarm) {
        alarm[kStopAlarm] = 1;
    } else if (n == kStopAlarm) {
        set_speed(0);
        set_hspeed(0);
        set_vspeed(0);
        gravity = 0;
    }
}

void dummy::release_body() {
    if (auto* c = dynamic_cast<changeparent*>(body())) c->release();
}

RT_KIND(dummy, rt::Instance);

}  // namespace zw
