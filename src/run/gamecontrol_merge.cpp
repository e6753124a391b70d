/*
 * Joins neighbouring one-cell blocks into wider ones and then letters each cell by which of its
 * sides are open. merge_step is one step of this: it decides which blocks take part, merges their
 * runs, and on a lettering step probes around each cell and writes the letters. Merging must come
 * before lettering, because a code is stored by the cell's place inside its merged block.
 * image_xscale serves throughout as a block's width in cells of 16 pixels.
 */
#include "run/gamecontrol_merge.hpp"

#include <cmath>
#include <vector>

#include "levels/terrain/block.hpp"
#include "run/dummy.hpp"
#include "run/gamecontrol_parking.hpp"
#include "runtime/collision/space.hpp"

namespace zw {

namespace {

constexpr int kLastStep = 19, kLastStepCity1 = 39;
constexpr int kMaxCodedCells = 13;  // a block carries this many tile codes

int cells_of(const rt::Instance& b) { return static_cast<int>(std::lround(b.image_xscale)); }

bool filled(const rt::Engine& e, double px, double py) {
    return e.space().collision_point(px, py, rt::kind_of<block>(), true, nullptr) != nullptr;
}

// Positions count from 1, and the code must be at least that long. A letter replaces only an 'a',
// so the first one written stays through later lettering steps.
void set(std::string& code, int position, char letter) {
    auto& c = code[static_cast<std::size_t>(position - 1)];
    if (c == 'a') c = letter;
}

// `city1` works on quarters of its width so that each step handles a bounded part of a very large
// level. The bounds are strict: a block standing exactly on a quarter line is in none.
bool in_active_quarter(double x, double width, int step) {
    // With a width of 4000, step 5 takes x below 1000, step 12 takes 1000 to 2000, step 25 reaches
    // on to 3000 and step 35 to 4000. The first quarter drops out from step 10.
    const double q = width / 4;
    if (step < 10) return x < q;
    return (q < x && x < 2 * q) || (step >= 20 && 2 * q < x && x < 3 * q) || (step >= 30 && 3 * q < x && x < width);
}

bool lettering_step(std::string_view room, int step) {
    // The last step of each ten, when that stage's merging has had its nine earlier steps.
    if (room == "city1") return step == 9 || step == 19 || step == 29 || step == 39;
    return step == kLastStep;
}

}  // namespace

// Longest run in cells, which also sets the grid the runs start on: 9 cells make a grid of 144
// pixels, 2 make one of 32.
int merge_run_length(std::string_view room) {
    if (room == "forest2" || room == "forestboss") return 9;
    if (room == "sewers1" || room == "sewers2" || room == "sewersboss" || room == "city1") return 8;
    if (room == "hellboss") return 2;
    return 6;
}

int last_merge_step(std::string_view room) { return room == "city1" ? kLastStepCity1 : kLastStep; }

bool room_merges(std::string_view room) { return room != "cityboss" && room != "finalboss"; }

CellProbes probe_cell(const rt::Engine& e, double cx, double cy) {
    // True means open. The offsets reach 3 pixels outside the 16 pixel cell: -3 on the left and
    // top, 19 on the right and bottom. Inside a wide block the next cell belongs to the same
    // block, so that side counts as filled.
    CellProbes p;
    p.n = !filled(e, cx, cy - 3);
    p.ne = !filled(e, cx + 19, cy - 3);
    p.e = !filled(e, cx + 19, cy);
    p.se = !filled(e, cx + 19, cy + 19);
    p.s = !filled(e, cx, cy + 19);
    p.sw = !filled(e, cx - 3, cy + 19);
    p.w = !filled(e, cx - 3, cy);
    p.w1 = !filled(e, cx - 3, cy + 1);
    p.nw = !filled(e, cx - 3, cy - 3);
    p.se1 = !filled(e, cx + 16, cy + 19);
    return p;
}

void letter_cell(std::string_view world, const CellProbes& o, std::string& code) {
    // Pads a short code with 'a', the mark for no letter; the highest position written below is
    // 11.
    if (code.size() < 12) code.resize(12, 'a');
    if (world == "hell") {
        // Clockwise from the north-west corner, so a cell open along its top and both upper
        // corners begins with "bbb".
        const bool open[8] = {o.nw, o.n, o.ne, o.e, o.se, o.s, o.sw, o.w1};
        for (int k = 0; k < 8; ++k)
            if (open[k]) set(code, k + 1, 'b');
    } else if (world == "sewers" || world == "box") {
        // The sewers test the west side one pixel lower than the box world does.
        const bool open[4] = {o.n, o.e, o.s, world == "sewers" ? o.w1 : o.w};
        for (int k = 0; k < 4; ++k)
            if (open[k]) set(code, k + 1, 'b');
    } else if (world == "city") {
        // Marks inner corners: the diagonal is open while both sides next to it are filled.
        if (o.se1 && !o.e && !o.s) set(code, 1, 'b');
        if (o.sw && !o.w && !o.s) set(code, 2, 'b');
        if (o.nw && !o.w && !o.n) set(code, 3, 'b');
        if (o.ne && !o.e && !o.n) set(code, 4, 'b');
    } else if (world == "jungle") {
        const bool n = o.n, e = o.e, s = o.s, w = o.w;
        // The order matters: four open sides, then three, then two, or the pair tests would catch
        // the larger cases. With north and west open, position 2 gets 'd' and positions 8 and 11
        // get 'b': "adaaaaabaaba".
        if (n && s && w && e) set(code, 1, 'b');
        else if (n && s && w) set(code, 1, 'c');
        else if (n && s && e) set(code, 1, 'd');
        else if (w && e && n) set(code, 1, 'e');
        else if (w && e && s) set(code, 1, 'f');
        else if (w && e) set(code, 2, 'b');
        else if (n && s) set(code, 2, 'c');
        else if (n && w) set(code, 2, 'd');
        else if (n && e) set(code, 2, 'e');
        else if (s && e) set(code, 2, 'f');
        else if (w && s) set(code, 2, 'g');
        else {
            // At most one side is open here, so the corners get their own positions and position 7
            // names the single open side.
            if (o.nw && !w && !n) set(code, 3, 'b');
            if (o.ne && !e && !n) set(code, 4, 'b');
            if (o.se && !e && !s) set(code, 5, 'b');
            if (o.sw && !w && !s) set(code, 6, 'b');
            if (n) set(code, 7, 'b');
            else if (e) set(code, 7, 'c');
            else if (s) set(code, 7, 'd');
            else if (w) set(code, 7, 'e');
        }
        if (n) set(code, 8, 'b');
        if (e) set(code, 9, 'b');
        if (s) set(code, 10, 'b');
        if (w) set(code, 11, 'b');
    }
    // "howtozwomp" and the shops paint one picture for every tile: no letters.
}

void merge_runs(rt::Engine& e, int length) {
    rt::Space& space = e.space();
    const rt::Kind* family = rt::kind_of<block>();
    const double grid = 16.0 * length;
    const auto on_grid = [grid](double x) { return std::fmod(x, grid) == 0; };
    for (block* b : e.all<block>()) {
        // The list was taken before merging, so blocks swallowed by an earlier run are still in it
        // and must be skipped, as are blocks already widened.
        if (!b->alive() || b->kind() != family || cells_of(*b) != 1) continue;
        // A run may start on a grid line or where nothing stands to the left; other blocks wait to
        // be swallowed. With length 6 (grid 96), blocks at 64, 80 and 96 become a run of two at
        // 64, and 96 starts its own.
        const bool nothing_left = !filled(e, b->x - 1, b->y + 8);
        if (!on_grid(b->x) && !nothing_left) continue;
        for (int width = 1; width < length; ++width) {
            rt::Instance* n = space.collision_point(b->x + 8 + 16 * width, b->y + 8, family, true, b);
            if (!n) break;
            // A free-standing run gives way to the run that starts on the next grid line.
            if (on_grid(n->x) && nothing_left) break;
            // The run grows by one cell and the neighbour gives up its first, so the covered area
            // stays the same. Both are refreshed in the collision space because the next probes
            // read it.
            b->image_xscale = width + 1;
            space.refresh(*b);
            n->x += 16;
            n->image_xscale -= 1;
            if (n->image_xscale <= 0) e.destroy(*n);
            else space.refresh(*n);
        }
    }
}

void write_tile_codes(rt::Engine& e, std::string_view world) {
    if (world != "hell" && world != "sewers" && world != "box" && world != "city" && world != "jungle") return;
    for (block* b : e.all<block>()) {
        if (b->kind() != rt::kind_of<block>()) continue;
        // Keeps the index within the codes a block carries; cells past that get no letters.
        const int cells = std::min(cells_of(*b), kMaxCodedCells);
        for (int i = 0; i < cells; ++i)
            letter_cell(world, probe_cell(e, b->x + 16 * i, b->y), b->type[static_cast<std::size_t>(i)]);
    }
}

void merge_step(rt::Engine& e, std::string_view room, std::string_view world, int step) {
    if (room == "city1") {
        const double width = e.room_width;
        // Parks blocks outside this step's quarters before bringing back those inside, so that
        // merging works on the active part alone. Other rooms bring their blocks back at each
        // step.
        for (rt::Instance* b : e.instances_of(rt::kind_of<block>()))
            if (b->alive() && !in_active_quarter(b->x, width, step)) park(e, *b);
        for (rt::Instance* ph : e.instances_of(rt::kind_of<dummy>()))
            if (ph->alive() && stands_for_block(*ph) && in_active_quarter(ph->x, width, step)) bring_back(e, *ph);
    } else {
        bring_back_blocks(e);
    }
    merge_runs(e, merge_run_length(room));
    if (lettering_step(room, step)) write_tile_codes(e, world);
}

}  // namespace zw
