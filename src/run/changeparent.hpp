#pragma once
// The parent of every kind that the run controller may park far from the view (enemies, forest
// fire, the exit box, box water). Terrain blocks are parked too, but by their own rule, not as
// children of this kind.
#include "runtime/core/engine.hpp"

namespace zw {

class changeparent : public rt::Instance {
public:
    // Children with a set-up of their own need not call this: parking records the kind itself.
    void on_create() override { original = kind() ? kind()->number : 0; }
    // Lets go of what the instance holds outside itself (a sound emitter). Called when it ends
    // while parked, as its placeholder is destroyed or its room ends: then it hears neither.
    virtual void release() {}
};

}  // namespace zw
