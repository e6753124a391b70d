// The black cover over a level's start. So far only the kind the run controller creates; the
// cover's fading belongs with the level entry.
#include "runtime/core/engine.hpp"

namespace zw {

class fadeout : public rt::Instance {
public:
    void on_draw() override {}
};
RT_KIND(fadeout, rt::Instance);

}  // namespace zw
