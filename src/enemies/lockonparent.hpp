#pragma once
// Everything an aim cursor can lock on: every carrier of the enemy contract (through
// `enemyparent`) and the few boss objects that are targets without being carriers. A cursor holds
// a locked target's `lockontime` at 720; once the lock ends the mark runs down here, and the arms'
// target switch prefers the target marked least recently.
//
// The family sits under the parking parent: every lock-on target may be parked far from the view,
// as the enemies always could. Targets that must act wherever they are go on the never-parked list.
#include "run/changeparent.hpp"

namespace zw {

class lockonparent : public changeparent {
public:
    double lockontime = 0;

    void on_end_step() override;  // a child with an end step of its own calls this first
    void fields(rt::FieldSink& f) const override;
};

}  // namespace zw
