#pragma once
// What a session draws with — the sprite bank, the renderer and its side of the frame's draw
// phases — attached to an engine in one call. The runner, the tests and the benchmarks share it.
#include <string>
#include <vector>

#include "runtime/core/engine.hpp"
#include "runtime/gfx/frame_drawing.hpp"
#include "runtime/gfx/renderer.hpp"
#include "runtime/gfx/sprite_bank.hpp"

namespace rt {

class DrawingKit {
public:
    // Loads the sprite table (placeholders, or art from art_dir) and makes a screen of w x h.
    DrawingKit(const std::string& sprite_table, int screen_w = 800, int screen_h = 450,
               const std::string& art_dir = "");
    DrawingKit(const DrawingKit&) = delete;
    DrawingKit& operator=(const DrawingKit&) = delete;

    void attach(Engine& e);
    void detach(Engine& e);  // for an engine that outlives the kit

    SpriteBank bank;
    Renderer renderer;
    RendererFrameDrawing frames;
    std::vector<std::string> problems;  // rows of the table that could not be used
};

}  // namespace rt
