// The pause screen. So far only the kind that the pause key creates; the menu, the sleep of the
// room and the resume belong with the pause screen itself.
#include "runtime/core/engine.hpp"

namespace zw {

class pause : public rt::Instance {
public:
    void on_draw() override {}
};
RT_KIND(pause, rt::Instance);

}  // namespace zw
