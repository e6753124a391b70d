/*
 * Keeps the solid tiles of a level: how they start, come back when broken, merge into longer
 * strips and get painted. Each block holds strings of letters, one string per tile of its width,
 * and a rolled number, `skull`. Drawing picks a sprite and a painter by world, and the painter
 * turns letters and number into frames, some of them laid over the neighbouring cells. One alarm
 * removes blocks that touch others only across a corner, and another lets an invisible block
 * swallow the blocks in line with it.
 */
#include "levels/terrain/block.hpp"

#include <cmath>
#include <utility>

#include "game/by_name.hpp"
#include "game/chance.hpp"
#include "game/globals.hpp"
#include "levels/cells/room_cells.hpp"
#include "players/catbody.hpp"
#include "run/gamecontrol.hpp"
#include "run/goal.hpp"
#include "runtime/collision/space.hpp"
#include "view/guicontrol.hpp"

namespace zw {

namespace {

constexpr int kCornerAlarm = 5;
constexpr int kGrowAlarm = 0;

rt::Instance* box_cell_at(const rt::Engine& e, double px, double py) {
    return e.space().collision_point(px, py, rt::kind_of<boxroom>(), false, nullptr);
}

bool cat_exists(const rt::Engine& e) { return e.exists<voltpug>() || e.exists<roadkillcat>(); }

}  // namespace

void block::on_create() {
    sprite_index = sprite_id(eng(), "block");
    solid = true;
    // The letter 'a' adds no edge piece in any of the painters, so a new block shows none from its
    // letters.
    type.fill("aaaaaaaaaaaa");
    // A roll of 1 to 3, which the hell, box and jungle painters use to choose among frame
    // variants.
    skull = roll(eng().random, 3);
}

// Walks the whole list of hits instead of taking the first, so this block can't count as its own
// neighbour.
bool block::block_beside(double dx, double dy) const {
    for (rt::Instance* o : eng().space().instances_place(*this, x + dx, y + dy, rt::kind_of<block>()))
        if (o != this) return true;
    return false;
}

void block::on_destroy() {
    // Requested before the early returns, so the ground is redrawn whether or not the block comes
    // back.
    request_ground_redraw(eng());
    // Outer walls of box room cells cannot be broken while the clock runs: such a block comes back.
    rt::Engine& e = eng();
    if (!level_live(e) || !cat_exists(e)) return;
    if (!box_cell_at(e, x, y)) return;
    auto* g = e.first<guicontrol>();
    // With a time limit of 30 or less the block stays broken.
    if (!g || g->timelimit <= 30) return;
    if (e.space().place_meeting(*this, x, y, rt::kind_of<goal>())) return;
    // The probes lie just outside the 16 px tile: for x = 160 they are at 159 and 177. One side
    // without a box cell is enough to make this an outer wall.
    const bool border = !box_cell_at(e, x - 1, y) || !box_cell_at(e, x + 17, y) || !box_cell_at(e, x, y - 1) ||
                        !box_cell_at(e, x, y + 17);
    if (!border) return;
    // Only the scales carry over; creation gives the new block plain letters and a fresh `skull`.
    block* b = e.create<block>(x, y);
    b->image_xscale = image_xscale;
    b->image_yscale = image_yscale;
    // The scales were set after creation and change the area the block covers, so collision must
    // be told.
    e.space().refresh(*b);
}

void block::on_alarm(int n) {
    if (n != kCornerAlarm) return;
    // A block that meets other blocks only across a corner goes.
    const bool r = block_beside(16, 0), l = block_beside(-16, 0);
    const bool u = block_beside(0, -16), d = block_beside(0, 16);
    // A block to the upper right counts only while both the right and the upper places are empty;
    // a block in either one joins the two and this one stays.
    if ((!r && !u && block_beside(16, -16)) || (!l && !u && block_beside(-16, -16)) ||
        (!r && !d && block_beside(16, 16)) || (!l && !d && block_beside(-16, 16)))
        destroy();
}

void block::fields(rt::FieldSink& f) const {
    f.add("skull", skull);
    rt::Array<rt::Value> t;
    // Shown under indexes 1 to 13, one above the positions in `type`.
    for (int i = 0; i < 13; ++i) t[i + 1] = type[static_cast<std::size_t>(i)];
    f.add("type", t);
}

void invisiblock::on_create() {
    block::on_create();
    // Growing waits one frame, so blocks made later in the same frame can still be found.
    alarm[kGrowAlarm] = 1;
}

void invisiblock::on_alarm(int n) {
    // The base acts on the corner alarm alone and returns at once for the growing one.
    block::on_alarm(n);
    if (n != kGrowAlarm) return;
    rt::Engine& e = eng();
    rt::Space& s = e.space();
    const rt::Kind* blocks = rt::kind_of<block>();
    const std::string& room = e.room_name();
    // Each step looks one tile further along the line; the loop ends at the scale limit or the first
    // gap, so a row or column never grows past 4 or 11 tiles.
    if (room == "forest1" || room == "forest2" || room == "forestboss") {
        // A left neighbour below full width does the growing, so this one leaves it alone. In a
        // row of six, the first grows to 4 tiles; the fifth, if its alarm comes later, finds a
        // full neighbour and starts a new strip.
        rt::Instance* left = s.collision_point(x - 1, y, blocks, false, this);
        if (left && left->image_xscale != 4) return;
        // Probes at 17, 33 and 49 px, each just inside the next tile; three hits take the scale
        // from 1 to 4.
        for (double i = 17; image_xscale < 4; i += 16) {
            rt::Instance* next = s.collision_point(x + i, y, blocks, false, this);
            if (!next) break;
            image_xscale += 1;
            next->destroy();
        }
    } else {
        // The same rule down a column, where the block above must have reached 11 tiles before
        // this one may start its own strip.
        rt::Instance* above = s.collision_point(x, y - 1, blocks, false, this);
        if (above && above->image_yscale != 11) return;
        for (double i = 17; image_yscale < 11; i += 16) {
            rt::Instance* next = s.collision_point(x, y + i, blocks, false, this);
            if (!next) break;
            image_yscale += 1;
            next->destroy();
        }
    }
    // Needed once the loop has stretched the block, so that collision covers the tiles whose
    // blocks were destroyed.
    s.refresh(*this);
}

RT_KIND(block, rt::Instance);
RT_KIND(invisiblock, block);
RT_KIND(fallingblock, block);

block* place_block(rt::Engine& e, double x, double y) { return e.create<block>(x, y); }

namespace {

// Holds one tile's corner on the target, so the painters pass only offsets; an offset of 16 lands
// on the neighbouring cell.
struct Painter {
    rt::DrawSink& sink;
    int sprite;
    double px, py;
    void frame(double f, double dx = 0, double dy = 0) const {
        sink.draw_sprite_ext(sprite, f, px + dx, py + dy, 1, 1, 0, 0xFFFFFF, 1);
    }
};

char letter(const std::string& s, int k) {  // the k-th character, 1-based
    // A position outside the string reads as 'a', so painters need no length checks of their own.
    return k >= 1 && static_cast<std::size_t>(k) <= s.size() ? s[static_cast<std::size_t>(k - 1)] : 'a';
}

void paint_hell(const Painter& p, const std::string& t, double skull) {
    p.frame(0);
    p.frame(skull);
    // Entry 0 is a filler that lets k match the 1-based letters. They run clockwise from the upper
    // left: letter 1 puts frame 4 at (-16, -16), and letter 8 puts frame 11 on the left.
    static constexpr int off[9][2] = {{0, 0}, {-16, -16}, {0, -16}, {16, -16}, {16, 0}, {16, 16}, {0, 16}, {-16, 16}, {-16, 0}};
    for (int k = 1; k <= 8; ++k)
        if (letter(t, k) == 'b') p.frame(3 + k, off[k][0], off[k][1]);
}

void paint_sewers(const Painter& p, const std::string& t) {
    p.frame(0);
    // Letters 1 to 4 stand for above, right, below and left, and each one's frame has the same
    // number.
    static constexpr int off[5][2] = {{0, 0}, {0, -16}, {16, 0}, {0, 16}, {-16, 0}};
    for (int k = 1; k <= 4; ++k)
        if (letter(t, k) == 'b') p.frame(k, off[k][0], off[k][1]);
}

void paint_box(const Painter& p, const std::string& t, double skull) {
    // A `skull` of 3 counts as 2, so the second look is about twice as common. With v = 2 the base
    // is frame 2 and the upper edge frame 5.
    const double v = std::min(2.0, skull);
    p.frame(v);
    if (letter(t, 1) == 'b') p.frame(3 + v, 0, -16);
    if (letter(t, 2) == 'b') p.frame(9 + v, 16, 0);
    if (letter(t, 3) == 'b') p.frame(15 + v, 0, 16);
    if (letter(t, 4) == 'b') p.frame(21 + v, -16, 0);
}

void paint_jungle(const Painter& p, const std::string& t, double skull) {
    // The first letter decides the base; the second is read only when the first is 'a', and the
    // plain base with its details needs 'a' in both. The edges from letters 8 to 11 are added in
    // every case.
    const char l1 = letter(t, 1);
    switch (l1) {
        case 'b': p.frame(39); break;
        case 'c': p.frame(1); break;
        case 'd': p.frame(3); break;
        case 'e': p.frame(4); break;
        case 'f': p.frame(6); break;
        default: break;
    }
    if (l1 == 'a') {
        switch (letter(t, 2)) {
            case 'b': p.frame(5); break;
            case 'c': p.frame(2); break;
            case 'd': p.frame(7); break;
            case 'e': p.frame(8); break;
            case 'f': p.frame(9); break;
            case 'g': p.frame(10); break;
            case 'a':
                p.frame(0);
                // Letters 3 to 6 add frames 35 to 38.
                for (int k = 3; k <= 6; ++k)
                    if (letter(t, k) == 'b') p.frame(32 + k);
                switch (letter(t, 7)) {
                    // Each letter has three variants picked by `skull`: 'b' gives frames 11 to 13,
                    // 'c' 14 to 16, and so on up to 22. The edges below carry on from 23 to 34.
                    case 'b': p.frame(10 + skull); break;
                    case 'c': p.frame(13 + skull); break;
                    case 'd': p.frame(16 + skull); break;
                    case 'e': p.frame(19 + skull); break;
                    default: break;
                }
                break;
            default: break;
        }
    }
    if (letter(t, 8) == 'b') p.frame(22 + skull, 0, -16);
    if (letter(t, 9) == 'b') p.frame(25 + skull, 16, 0);
    if (letter(t, 10) == 'b') p.frame(28 + skull, 0, 16);
    if (letter(t, 11) == 'b') p.frame(31 + skull, -16, 0);
}

void paint_city(const Painter& p, const block& b, const std::string& t) {
    if (letter(t, 1) == 'b') p.frame(0, 16, 16);
    if (letter(t, 2) == 'b') p.frame(1, -16, 16);
    if (letter(t, 3) == 'b') p.frame(2, -16, -16);
    if (letter(t, 4) == 'b') p.frame(3, 16, -16);
    // About one new block in three rolls a 3 and gets pieces on all four sides, whatever its
    // letters say.
    if (b.skull == 3) {
        p.frame(4, 16, 0);
        p.frame(7, -16, 0);
        p.frame(10, 0, -16);
        p.frame(13, 0, 16);
    }
    // Drawn last, so the block's own picture lies over any piece that reaches into its cell.
    if (b.sprite_index >= 0) p.sink.draw_sprite_ext(b.sprite_index, b.image_index, p.px, p.py, 1, 1, 0, 0xFFFFFF, 1);
}

}  // namespace

// Places the view's position at (360, 176) on the target: with view.x = 1000 the origin is 640, so
// a block at x = 1000 is drawn at 360.
void draw_blocks(rt::Engine& e, rt::DrawSink& out) { draw_blocks(e, out, e.view.x - 360, e.view.y - 176); }

void draw_blocks(rt::Engine& e, rt::DrawSink& out, double ox, double oy) {
    if (e.room_name() == "finalboss") return;
    const std::string& world = glob().world;
    const char* picture = world == "hell"     ? "hellground"
                          : world == "sewers" ? "sewerground"
                          : world == "jungle" ? "jungleground"
                          : world == "city"   ? "cityground"
                          : world == "box"    ? "boxground"
                                              : "howtozwompblock";
    const int sprite = sprite_id(e, picture);
    const bool box = world == "box";
    for (block* b : e.all<block>()) {
        if (b->kind() != rt::kind_of<block>()) continue;  // derived kinds are never painted
        // Rounds the width to whole tiles and paints at least one, so a scale of 0.3 still shows a
        // tile.
        int tiles = std::max(1, static_cast<int>(std::lround(b->image_xscale)));
        if (box) tiles = std::min(tiles, 13);
        for (int i = 0; i < tiles; ++i) {
            // Only 13 strings are used; in worlds other than box a wider block repeats the last
            // one for its remaining tiles.
            const std::string& t = b->type[static_cast<std::size_t>(std::min(i, 12))];
            // Tile 2 of a block at x = 64 is painted at 96 less the origin.
            const Painter p{out, sprite, b->x + 16 * i - ox, b->y - oy};
            if (world == "hell") paint_hell(p, t, b->skull);
            else if (world == "sewers") paint_sewers(p, t);
            else if (world == "box") paint_box(p, t, b->skull);
            else if (world == "jungle") paint_jungle(p, t, b->skull);
            else if (world == "city") paint_city(p, *b, t);
            else p.frame(0);
        }
    }
}

}  // namespace zw
