#pragma once
// Block merging and tile letters, the run controller's begin-step work during the start sequence:
// single 16-px blocks are joined into horizontal runs, one step a frame, and then every cell of
// every plain block gets its 12-letter tile code, which the block painter reads.
#include <string>
#include <string_view>

#include "runtime/core/engine.hpp"

namespace zw {

// The most cells a merged run may span in this room.
int merge_run_length(std::string_view room);
// The last merge step: `boxstep` runs from 1 to this.
int last_merge_step(std::string_view room);
// Rooms whose blocks are never merged.
bool room_merges(std::string_view room);

// Which neighbour points of a cell are open (no block there). The primed ones are the variants
// one rule each uses: W' one pixel lower than W, SE' level with the cell's right edge.
struct CellProbes {
    bool n = true, ne = true, e = true, se = true, s = true, sw = true, w = true, w1 = true, nw = true,
         se1 = true;
};
// Probes the cell whose top-left corner is (cx, cy) against every block-family instance.
CellProbes probe_cell(const rt::Engine& e, double cx, double cy);
// Writes the world's letters for one cell into its code. A position already marked keeps its
// letter, and nothing is ever set back to "a".
void letter_cell(std::string_view world, const CellProbes& open, std::string& code);

// One merge step, at `boxstep` = step: brings the level's terrain into play (in `city1` only the
// quarters worked on in this step), merges, and letters on the lettering steps.
void merge_step(rt::Engine& e, std::string_view room, std::string_view world, int step);
// The merge itself with run length limit `length`; exposed for tests on fixtures.
void merge_runs(rt::Engine& e, int length);
// Letters every cell of every plain block.
void write_tile_codes(rt::Engine& e, std::string_view world);

}  // namespace zw
