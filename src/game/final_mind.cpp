#include "game/final_mind.hpp"

#include <algorithm>

#include "game/by_name.hpp"
#include "game/pending_kinds.hpp"

namespace zw {

MindReading mind_reading(const rt::Engine& e) {
    MindReading out;
    const rt::Instance* mind = first_named(e, pending::guymind);
    if (!mind) return out;
    out.present = true;
    out.exposed = mind->visible;
    if (const auto* m = dynamic_cast<const FinalMind*>(mind); m && m->mind_hpstart() > 0)
        // Overkill leaves the health below 0 and nothing says it never rises past the start.
        out.ratio = std::clamp(m->mind_hp() / m->mind_hpstart(), 0.0, 1.0);
    return out;
}

}  // namespace zw
