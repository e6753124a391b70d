#pragma once
// The layers a cat is made of, in their order: tail, body, headband, the hat's frame of the cat's
// hats sheet, the hat's extra sprite, the cigar and its smoke. The world draw pass composes each
// cat from them every frame, and the run set-up screen its hat previews, so a hat looks the same
// on the menu as in play.
#include "runtime/core/engine.hpp"
#include "runtime/gfx/renderer.hpp"

namespace zw {

struct CatPicture {
    int player = 0;             // 0 the hero, 1 player 2
    int hat = 0;
    int body = -1;              // sprite id of the body, -1 for none
    double body_frame = 0;
    const char* tail = nullptr;  // null for a cat without a tail
    double clock = 0;           // the tail's, headband's and smoke's frame
    double overlay_frame = 0;   // the frame of the hat's extra sprite
    double hp = 2;              // the cigar burns down with the cat's health; 2 is full health
};

// The tail player `player` wears with hat `hat` (player 1's lion tail with hat 18), null for none.
const char* cat_tail(int player, int hat);
// The lion-bodied twin of one of the hero's body sprites, or the sprite itself when it has none or
// the hat is not the lion's.
int cat_body_for_hat(const rt::Engine& e, int player, int hat, int body);
// Whether hat `hat` has an extra sprite over the hats sheet's frame.
bool hat_has_overlay(int hat);

// Draws the layers into the current target with the picture's centre at (cx, cy).
void draw_cat_layers(const rt::Engine& e, rt::Renderer& r, const CatPicture& c, double cx, double cy);

}  // namespace zw
