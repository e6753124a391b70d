#include "enemies/lockonparent.hpp"

#include <algorithm>

namespace zw {

// A fractional mark ends at 0 rather than below it.
void lockonparent::on_end_step() {
    if (lockontime > 0) lockontime = std::max(0.0, lockontime - 1);
}

void lockonparent::fields(rt::FieldSink& f) const { f.add("lockontime", lockontime); }

RT_KIND(lockonparent, changeparent);

}  // namespace zw
