/*
 * Builds the drawing objects and lends an engine pointers to them, so an engine that outlives the
 * kit must be detached first.
 */
#include "runtime/gfx/drawing_kit.hpp"

namespace rt {

// Relies on the member order bank, renderer, frames.
DrawingKit::DrawingKit(const std::string& sprite_table, int screen_w, int screen_h, const std::string& art_dir)
    : renderer(bank, screen_w, screen_h), frames(renderer) {
    problems = bank.load_table(sprite_table, art_dir).problems;
}

void DrawingKit::attach(Engine& e) {
    e.sprites = &bank;
    e.bank = &bank;
    e.draw_sink = &renderer;
    e.gfx = &renderer;
    e.drawing = &frames;
}

void DrawingKit::detach(Engine& e) {
    e.sprites = nullptr;
    e.bank = nullptr;
    e.draw_sink = nullptr;
    e.gfx = nullptr;
    e.drawing = nullptr;
}

}  // namespace rt
