#pragma once
// Terrain: the solid 16-px block, the invisible block that swallows the blocks in line with it,
// and the falling block of the final boss room, both of the block family; and the block painter.
#include <array>
#include <string>

#include "runtime/core/engine.hpp"

namespace zw {

class block : public rt::Instance {
public:
    // One tile-letter string per tile of a merged run (13 at most); the run controller writes them.
    std::array<std::string, 13> type;
    double skull = 1;  // picture variant, 1 to 3

    void on_create() override;
    void on_destroy() override;
    void on_alarm(int n) override;
    RT_DRAWS_NOTHING  // painted into the ground cache by draw_blocks, never by itself
    void fields(rt::FieldSink& f) const override;

    // Whether another block overlaps this one's shape moved by (dx, dy).
    bool block_beside(double dx, double dy) const;
};

class invisiblock : public block {
public:
    void on_create() override;
    void on_alarm(int n) override;
};

class fallingblock : public block {};

// Places a block with its top-left corner at (x, y).
block* place_block(rt::Engine& e, double x, double y);

// Paints every plain block, world by world, into whatever target `out` draws on, with the target's
// origin at room position (ox, oy): for the ground cache 360 px left of and 176 px above the view's
// corner, the default. Nothing in the final boss room.
void draw_blocks(rt::Engine& e, rt::DrawSink& out);
void draw_blocks(rt::Engine& e, rt::DrawSink& out, double ox, double oy);

}  // namespace zw
