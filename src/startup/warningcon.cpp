// The third start-up room's controller. The first-run screens and the seizure warning belong here;
// this one passes straight on to the title room.
#include "runtime/core/engine.hpp"

namespace zw {

class warningcon : public rt::Instance {
public:
    void on_create() override { eng().next_room(); }
    void on_draw() override {}
};
RT_KIND(warningcon, rt::Instance);

}  // namespace zw
