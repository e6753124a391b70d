#pragma once
// What other screens read of the final boss's mind (`guymind`): its health and its health at
// creation. Its `visible` is the instance's own: 1 while the boss's frame is hidden and the mind
// lies open. The mind's own kind implements this; readers find it with mind_reading().
#include "runtime/core/engine.hpp"

namespace zw {

class FinalMind {
public:
    virtual ~FinalMind() = default;
    virtual double mind_hp() const = 0;
    virtual double mind_hpstart() const = 0;
};

struct MindReading {
    bool present = false;  // a mind was awake in the room
    double ratio = 1;      // hp / hpstart, held within 0 and 1
    bool exposed = false;  // its `visible`
};

// The first awake `guymind` of the room, read through FinalMind. A mind that does not implement
// it, or one that started without health, reads as unhurt.
MindReading mind_reading(const rt::Engine& e);

}  // namespace zw
