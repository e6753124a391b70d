// Stands in for the title menu's controller until it is built: of its every-step work, it serves
// the full-screen key, so that a player on the title can reach full screen with F. It leaves with
// the menu controller, which serves the key itself (a key served twice would toggle nothing).
#include "frontend/fullscreen_key.hpp"
#include "runtime/core/engine.hpp"

namespace zw {

class titlestandin : public rt::Instance {
public:
    void on_step() override { serve_fullscreen_key(eng()); }
    void on_draw() override {}
};

RT_KIND(titlestandin, rt::Instance);

}  // namespace zw
