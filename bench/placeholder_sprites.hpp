#pragma once
// A placeholder sprite of a given size and shape, its origin at its centre, for the renderer's
// benchmarks that draw without the game's sprite table.
#include <string>

#include "runtime/gfx/placeholder.hpp"
#include "runtime/gfx/sprite_bank.hpp"

namespace bench {

inline int make_sprite(rt::SpriteBank& bank, const char* name, int w, int h, int frames, const char* shape,
                       rt::Colour c) {
    rt::SpriteInfo i;
    i.name = name;
    i.width = w;
    i.height = h;
    i.xorig = w / 2;
    i.yorig = h / 2;
    rt::SpriteLook look;
    look.colour = c;
    look.shape = shape;
    look.letters = std::string(name).substr(0, 2);
    return bank.add(i, rt::make_placeholder(look, w, h, frames));
}

}  // namespace bench
