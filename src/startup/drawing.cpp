/*
 * Keeps fonts in one list shared by all engines, where an entry's position is its id. Entries are
 * replaced or marked dropped, never erased, so ids already handed out keep their meaning.
 */
#include "startup/drawing.hpp"

#include <cmath>
#include <vector>

#include "runtime/core/engine.hpp"

namespace zw {

namespace {
struct StoredFont {
    std::string name;
    rt::Font font;
    bool dropped = false;
};
std::vector<StoredFont> g_fonts;
}  // namespace

rt::Renderer* renderer(const rt::Engine& engine) { return engine.gfx; }

const rt::SpriteBank* sprite_bank(const rt::Engine& engine) { return engine.bank; }

int store_font(const std::string& name, rt::Font f) {
    for (std::size_t i = 0; i < g_fonts.size(); ++i)
        if (g_fonts[i].name == name) {
            g_fonts[i].font = std::move(f);
            g_fonts[i].dropped = false;
            return static_cast<int>(i);
        }
    // Growing the list can move its entries, so a pointer got from font() must not be held across
    // this call.
    g_fonts.push_back({name, std::move(f)});
    return static_cast<int>(g_fonts.size()) - 1;
}

const rt::Font* font(double id) {
    // The negated test also turns away NaN; a fraction such as 1.5 is cut to entry 1.
    if (!(id >= 0) || id >= static_cast<double>(g_fonts.size())) return nullptr;
    const StoredFont& s = g_fonts[static_cast<std::size_t>(id)];
    return s.dropped ? nullptr : &s.font;
}

void drop_font(double id) {
    if (!(id >= 0) || id >= static_cast<double>(g_fonts.size())) return;
    StoredFont& s = g_fonts[static_cast<std::size_t>(id)];
    s.font = rt::Font();
    s.dropped = true;
}

}  // namespace zw
