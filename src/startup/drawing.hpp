#pragma once
// How game code reaches the renderer and the game's fonts. An engine may have no renderer (tests
// that only count frames): every drawing handler asks here first and draws nothing then.
#include <string>

#include "runtime/gfx/font.hpp"
#include "runtime/gfx/renderer.hpp"
#include "runtime/gfx/sprite_bank.hpp"

namespace rt {
class Engine;
}

namespace zw {

// The renderer the engine draws through, or nullptr.
rt::Renderer* renderer(const rt::Engine& engine);
// The sprite pictures, or nullptr when the engine has none.
const rt::SpriteBank* sprite_bank(const rt::Engine& engine);

// The game's bitmap fonts by id. Building a font under a name it already had keeps its id, so a
// restart that builds the fonts again reuses their ids.
int store_font(const std::string& name, rt::Font font);
// The font of an id held in a font global; nullptr for -1 or an unknown id.
const rt::Font* font(double id);
// Deletes a font built where it is used; its id then names no font until the name is built again.
void drop_font(double id);

}  // namespace zw
