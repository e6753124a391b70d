// The camera object's set-up, its surfaces, the ground cache, the redraw alarm and the upgrade
// pictures. Its step is the enemy behaviour pass; the camera's own end step is in
// guicontrol_camera.cpp.
#include "levels/hazards/spiketrap.hpp"
#include "view/guicontrol.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

#include "enemies/enemy_pass.hpp"
#include "game/by_name.hpp"
#include "game/drawing.hpp"
#include "game/globals.hpp"
#include "levels/terrain/block.hpp"
#include "levels/vortex.hpp"
#include "run/gamecontrol_parking.hpp"
#include "runtime/audio/mixer.hpp"
#include "runtime/audio/sound_bank.hpp"
#include "runtime/core/mathx.hpp"
#include "runtime/gfx/frame_drawing.hpp"
#include "runtime/gfx/renderer.hpp"
#include "runtime/gfx/sprite_bank.hpp"
#include "screens/pause.hpp"

namespace zw {

// Each row fills a WheelSlots in the order its members are declared, so reordering those members
// would silently move the values. on_create copies the whole table into `slots`.
const std::array<WheelSlots, 2> kWheelHome = {{
    {-14, 96, 14, 96, 54, 90, 68, 84, 68, 84, 96, -14, 96, 14, 90, 54, 84, 68, 84, 68},
    {-14, 256, 14, 256, 54, 262, 68, 268, 68, 268, 96, 366, 96, 338, 90, 298, 84, 284, 84, 284},
}};

namespace {

// The upgrade picture is painted and made into a sprite at the big size; the small size is what
// its surface is shrunk to afterwards.
constexpr int kUpgradeSmall = 73, kUpgradeBig = 118;
constexpr int kClockW = 227, kClockH = 56;
constexpr int kLayerW = 720, kLayerH = 352;
// The cache reaches this far beyond the view on each side.
constexpr double kCacheMarginX = 360, kCacheMarginY = 176;

// The power-up of each overlay frame, from frame 1 on.
constexpr const char* kUpgradeFrames[] = {
    "anchor",     "helmet",       "bread",       "pot",       "pill",        "poptart",
    "binoculars", "cocaine",      "fireflower",  "firehat",   "fireice",     "firefire",
    "counter",    "rustysyringe", "lighter",     "mdma",      "chillpill",   "antiantiemetic",
    "clocknecklace", "transfusion", "battery",   "coil",      "pkamp",       "magnet",
    "coupon",     "shield",       "muscledrink", "kittensatellite", "whistle", "chewedwire",
    "helpinghand", "fork",        "orbitalmrl",  "flashlight", "boot",       "match",
};
// draw_upgrades counts to 36 and indexes this table with frame - 1, so a change in length must be
// made in both places.
static_assert(std::size(kUpgradeFrames) == 36);

// A name with no matching flag counts as not owned rather than failing.
double owned(const PlayerGlobals& p, std::string_view item) {
    const auto flag = item_flag(item);
    return flag ? p.*flag : 0;
}

// The id becomes -1 even when there was nothing to free, which makes repeated calls harmless.
void free_surface(rt::Renderer* r, int& s) {
    if (r && r->surface_exists(s)) r->surface_free(s);
    s = -1;
}

int make_cleared(rt::Renderer* r, double w, double h) { return make_cleared_surface(r, w, h); }

// Takes the id by reference and clears it, so the same bank entry is not removed twice.
void drop_sprite(rt::Engine& e, int& sprite) {
    if (e.bank && sprite >= 0) e.bank->remove(sprite);
    sprite = -1;
}

}  // namespace

bool guicontrol::finalboss() const { return traits_.final_boss; }

void guicontrol::on_begin_step() {
    if (room_ == "box") spiketrap::box_pass(eng());
}

void guicontrol::on_step() { enemy_pass(eng()); }

// ---------------------------------------------------------------- set-up

void guicontrol::on_create() {
    rt::Engine& e = eng();
    rt::Renderer* r = renderer(e);
    GameGlobals& g = glob();
    // Kept for the object's life: finalboss(), the box branches and release() all rely on these,
    // so they are set before anything else is built.
    room_ = e.room_name();
    traits_ = room_traits(room_);

    rdo = 0;
    redrawground = 0;

    if (traits_.box) {
        alarm[kBoxClock] = 300;
        tlsurf = make_cleared(r, kClockW, kClockH);
        if (e.audio) {
            const int quake = e.audio->bank().find("earthquake");
            // The loop starts now and is muted on the next line; the handle is kept so that
            // release() can stop it.
            if (quake >= 0) iquake = e.audio->play(quake, 88, true);
            if (iquake) e.audio->set_gain(iquake, 0, 0);
        }
        // Stays -1 when the strip is missing or empty, and release() then has no font to drop.
        g.nofont = -1;
        if (const rt::SpriteBank* bank = sprite_bank(e)) {
            const std::vector<rt::Image>* strip = bank->frames(bank->find("nofontglyphs"));
            if (strip && !strip->empty())
                g.nofont = store_font("nofont", rt::Font::from_strip(*strip, "0123456789:.", 1, true));
        }
        timelimit = 9999;
        tli = tlii = tliii = msi = msii = msiii = topms = 0;
        g.murstri = g.murstrii = g.murstriii = g.timlimi = g.timlimii = g.timlimiii = "";
        iom = iiom = iiiom = "";
        map.assign(kMapColumns, std::vector<double>(kMapRows, 0));
        mapbeen.assign(kMapColumns, std::vector<double>(kMapRows, 0));
        // The low bounds start above the high ones, so the range reads as empty.
        mloy = 33;
        mhiy = 0;
        mlox = 16;
        mhix = 0;
    }

    if (finalboss()) {
        tran = 1;
        fadetowhite = -1;
    } else {
        tran = 0.15;
        fadetowhite = 0;
    }
    y = traits_.vertical ? 352 : 0;

    // Positional sounds: the mixer has one falloff model, the inverse-distance curve, so there is
    // nothing to choose here.

    make_view_surface();
    bsurf = make_cleared(r, kLayerW, kLayerH);
    gsurf = make_cleared(r, e.view.w / 1.75, e.view.port_h * 2.0);

    // Empty placeholder pictures; the surfaces go again at once so that the first GUI draw
    // builds the real pictures.
    vpusurf = make_cleared(r, kUpgradeSmall, kUpgradeSmall);
    if (r && e.bank) vpuspr = r->sprite_from_surface(*e.bank, vpusurf, 0, 0, kUpgradeSmall, kUpgradeSmall, 0, 0, "vpuspr");
    free_surface(r, vpusurf);
    // With one player the second picture and its sprite are not made here.
    if (g.players == 2) {
        rkusurf = make_cleared(r, kUpgradeSmall, kUpgradeSmall);
        if (r && e.bank) rkuspr = r->sprite_from_surface(*e.bank, rkusurf, 0, 0, kUpgradeSmall, kUpgradeSmall, 0, 0, "rkuspr");
        free_surface(r, rkusurf);
    }

    upx = 0;
    upy = -8;
    shake = 0;
    shakedir = 1;
    panelangle = 0;
    slots = kWheelHome;

    // The final boss room has no ground cache, so on_alarm and ground_cache_pass leave early
    // there.
    if (!finalboss()) grsurf = make_cleared(r, 1086, 528);

    // The view corner the cache belongs to. The copy offsets are measured from it, so it has to
    // change together with the cache's picture.
    grx = e.view.x;
    gry = e.view.y;
    // The first repaint goes through the alarm, so parked blocks are woken before the ground is
    // painted.
    alarm[kRedraw] = 1;

    // An alarm that is not running reads -1: a run controller made first so gets its parking pass
    // three frames later.
    if (rt::Instance* gc = first_for<gamecontrol>(e)) gc->alarm[2] += 4;
}

void guicontrol::make_view_surface() {
    // Creating a surface can give a new id, so it is handed to the frame drawing straight away.
    const rt::View& v = eng().view;
    vsurf = make_cleared(renderer(eng()), v.w, v.h);
    attach_view_surface();
}

void guicontrol::attach_view_surface() {
    // A null drawing, or one of another kind, has no view surface to set and is passed over.
    if (auto* fd = dynamic_cast<rt::RendererFrameDrawing*>(eng().drawing)) fd->set_view_surface(vsurf);
}

// ---------------------------------------------------------------- clean-up

void guicontrol::on_destroy() { release(); }

void guicontrol::on_room_end() { release(); }

// Runs at room end and again on destruction. Each handle is reset once freed, so the second run
// finds nothing left to do.
void guicontrol::release() {
    rt::Engine& e = eng();
    rt::Renderer* r = renderer(e);
    // Detached before the surface is freed, so the frame drawing does not keep a dead id. If it
    // already holds some other surface, that one is left alone.
    if (auto* fd = dynamic_cast<rt::RendererFrameDrawing*>(e.drawing); fd && fd->view_surface() == vsurf && vsurf >= 0)
        fd->set_view_surface(-1);
    // Goes through pointers so that free_surface can reset the members themselves.
    for (int* s : {&vsurf, &bsurf, &gsurf, &vpusurf, &rkusurf, &grsurf}) free_surface(r, *s);
    drop_sprite(e, vpuspr);
    drop_sprite(e, rkuspr);
    if (traits_.box) {
        GameGlobals& g = glob();
        if (g.nofont >= 0) drop_font(g.nofont);
        g.nofont = -1;
        free_surface(r, tlsurf);
        // A looping quake left behind would rumble on through the game-over screen.
        if (iquake && e.audio) e.audio->stop(iquake);
        iquake = 0;
    }
}

// ---------------------------------------------------------------- the redraw alarm

void guicontrol::on_alarm(int n) {
    if (n != kRedraw) return;
    rt::Engine& e = eng();
    rdo = 0;
    if (finalboss()) return;
    if (rt::Instance* vx = first_for<vortex>(e)) {
        // In vertical and box rooms the vortex is judged by height, elsewhere by its sideways
        // place.
        const bool from_above = traits_.vertical || traits_.box;
        if ((!from_above && vx->x > e.view.x - 32) || (from_above && vx->y > e.view.y - 32)) alarm[kRedraw] = 5;
    }
    // Only a request: ground_cache_pass does the painting when it next runs unpaused, and clears
    // the flag.
    redrawground = 1;
    wake_parked_blocks();
    grx = e.view.x;
    gry = e.view.y;
}

// Parked terrain near the view comes back for the repaint; the hell rooms' flip screens need only
// their own screen's sides.
void guicontrol::wake_parked_blocks() {
    rt::Engine& e = eng();
    // The same reach as the cache margins, so the terrain the repaint will cover is awake. "hell1"
    // needs 16 px on both axes; "hell2" needs 16 sideways but keeps 176 up and down.
    double mx = 360, my = 176;
    if (room_ == "hell1") mx = my = 16;
    else if (room_ == "hell2") mx = 16;
    const rt::View& v = e.view;
    bring_back_blocks_inside(e, v.x - mx, v.y - my, v.x + v.w + mx, v.y + v.h + my);
}

// ---------------------------------------------------------------- the ground cache

double guicontrol::cache_copy_left() const { return std::round(eng().view.x - grx + kCacheMarginX); }
// Where the view's top lies inside the cache: 176 right after a repaint, and 186 once the view has
// moved 10 px down. Rounding keeps the copy on whole pixels.
double guicontrol::cache_copy_top() const { return std::round(eng().view.y - gry + kCacheMarginY); }

bool guicontrol::ground_cache_exists() const {
    const rt::Renderer* r = renderer(eng());
    // Without a renderer it answers as if the cache had been made, which is so everywhere but in
    // the final boss room.
    return r ? r->surface_exists(grsurf) : !finalboss();
}

double guicontrol::ground_cache_width() const {
    const rt::Renderer* r = renderer(eng());
    // The fallback is the size the cache is rebuilt at: a view 360 wide gives 1080.
    return r ? r->surface_width(grsurf) : eng().view.w + 2 * kCacheMarginX;
}

double guicontrol::ground_cache_height() const {
    const rt::Renderer* r = renderer(eng());
    return r ? r->surface_height(grsurf) : eng().view.h + 2 * kCacheMarginY;
}

void guicontrol::ground_cache_pass() {
    rt::Engine& e = eng();
    rt::Renderer* r = renderer(e);
    // With no block awake there is no ground, so neither the repaint nor the copy runs.
    if (finalboss() || !any_for<block>(e)) return;
    const rt::View& v = e.view;
    // Set before the repaint, whose record includes the current shader, and reset at the end for
    // both the repaint and the copy.
    if (r) r->shader_set("passthrough");
    // While paused nothing is repainted or rebuilt, but a cache that still exists is copied below.
    if (!any_for<pause>(e)) {
        // Also true without a renderer, so the corner and the flag below still move on there.
        const bool lost = !(r && r->surface_exists(grsurf));
        if (lost || redrawground == 1) {
            if (lost) grsurf = make_cleared(r, v.w + 2 * kCacheMarginX, v.h + 2 * kCacheMarginY);
            if (r && r->surface_set_target(grsurf)) {
                // The cache's first pixel stands for the point 360 px left of and 176 px above the
                // view, the same margins that the copy offsets add back.
                repaint_ground(*r, v.x - kCacheMarginX, v.y - kCacheMarginY);
                r->surface_reset_target();
            }
            grx = v.x;
            gry = v.y;
            redrawground = 0;
        }
    }
    // Checked anew, since a cache lost during a pause has not been rebuilt above.
    if (r && r->surface_exists(grsurf) && r->surface_set_target(vsurf)) {
        // The scale fits any view size into 360 by 176: a view 720 wide is copied at 0.5.
        r->draw_surface_part_ext(grsurf, cache_copy_left(), cache_copy_top(), v.w, v.h, 0, 0, 360 / v.w, 176 / v.h,
                                 rt::kWhite, 1);
        r->surface_reset_target();
    }
    if (r) r->shader_reset();
}

// The camera asks for repaints while it stands still too (a vortex ahead asks every 5 frames):
// a repaint into the same cache with the same terrain draws under the same drawing state would
// paint the picture the cache holds, so it is left as it is.
void guicontrol::repaint_ground(rt::Renderer& r, double ox, double oy) {
    // Takes the place of the screen as the target of draw_blocks: each sprite call becomes nine
    // numbers, so the whole painting can be compared before any of it is drawn.
    struct Calls : rt::DrawSink {
        std::vector<double>& out;
        explicit Calls(std::vector<double>& o) : out(o) {}
        void draw_sprite_ext(int sprite, double subimg, double x, double y, double xscale, double yscale,
                             double angle, std::uint32_t colour, double alpha) override {
            out.insert(out.end(), {static_cast<double>(sprite), subimg, x, y, xscale, yscale, angle,
                                   static_cast<double>(colour), alpha});
        }
    };
    std::vector<double> painted;
    // The last painting's length is a good guess for this one and saves regrowing the list.
    painted.reserve(grpainted_.size());
    const rt::Transform& t = r.transform();
    // Everything besides the sprites that could change the result goes in front: the target, blend
    // mode, flash, shader and transform. Ids and 32-bit colours fit a double exactly, so comparing
    // them is reliable.
    painted.insert(painted.end(), {static_cast<double>(grsurf), static_cast<double>(static_cast<int>(r.blend())),
                                   r.flashing() ? 1.0 : 0.0, static_cast<double>(r.flash_colour()),
                                   static_cast<double>(r.shader_current())});
    painted.insert(painted.end(), std::begin(t.m), std::end(t.m));
    // Marks where the nine-number records begin, after the drawing state.
    const std::size_t state = painted.size();
    Calls calls(painted);
    draw_blocks(eng(), calls, ox, oy);
    // A cache that nobody painted (a run that paints no pictures) holds nothing known.
    const bool painting = r.paint() != rt::Renderer::Paint::none;
    // Equal length and equal numbers mean the same picture. A NaN never equals itself, so such a
    // painting is always redone.
    if (painting && painted == grpainted_) return;
    // Where everything is painted the cache's ink lies within the last painting's draws: only that
    // part needs clearing.
    const bool all = r.paint() == rt::Renderer::Paint::all;
    rt::Image* cache = r.surface_image(grsurf);
    // The box is trusted only for the surface it was measured on; a new cache or an unknown box
    // takes the full clear below.
    if (all && cache && grinked_surface_ == grsurf) {
        const int x0 = std::max(grinked_[0], 0), x1 = std::min(grinked_[2], cache->width);
        // The box is left, top, right, bottom with the last two exclusive, cut to the image so
        // that no row or column outside it is written. An empty box clears nothing.
        for (int y = std::max(grinked_[1], 0); y < std::min(grinked_[3], cache->height) && x0 < x1; ++y)
            std::fill(cache->row(y) + x0, cache->row(y) + x1, rt::Pixel{0});
    } else {
        r.clear(rt::kBlack, 0);
    }
    // Replayed in the recorded order, since later sprites cover earlier ones.
    for (std::size_t i = state; i + 9 <= painted.size(); i += 9) {
        const double* c = painted.data() + i;
        r.draw_sprite_ext(static_cast<int>(c[0]), c[1], c[2], c[3], c[4], c[5], c[6], static_cast<std::uint32_t>(c[7]),
                          c[8]);
    }
    // Remembers which surface the new box describes, or -1 when it cannot be used; a box that
    // cannot be measured resets it too, and the next repaint then clears everything.
    grinked_surface_ = all && cache ? grsurf : -1;
    if (grinked_surface_ >= 0 && !inked_box(r, painted.data() + state, (painted.size() - state) / 9, grinked_))
        grinked_surface_ = -1;
    // Moved last, because the replay and the box above still read from the list. Clearing it in
    // the other case makes sure that no later painting matches.
    if (painting) grpainted_ = std::move(painted);
    else grpainted_.clear();
}

// The box round every pixel that the sprite draws (9 numbers each, as repaint_ground records them)
// can ink in the current target, with two pixels to spare. False where a corner is not a number.
bool guicontrol::inked_box(const rt::Renderer& r, const double* calls, std::size_t n, std::array<int, 4>& box) const {
    const rt::SpriteBank* bank = sprite_bank(eng());
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool any = false;
    const rt::Transform& world = r.transform();
    for (std::size_t i = 0; i < n; ++i) {
        const double* c = calls + i * 9;
        const rt::SpriteInfo* info = bank ? bank->info(static_cast<int>(c[0])) : nullptr;
        const rt::Image* img = bank ? bank->frame(static_cast<int>(c[0]), c[1]) : nullptr;
        // A sprite or frame that the bank does not have adds nothing to the box.
        if (!info || !img) continue;
        // Origin to zero, then scale, turn and place. A sprite 16 wide with origin 8, scale -1 and
        // x 100 has its left edge at 108 and its right edge at 92.
        rt::Transform m = rt::Transform::translation(-info->xorig, -info->yorig)
                              .then(rt::Transform::scaling(c[4], c[5], 0))
                              .then(rt::Transform::rotation_z(c[6]))
                              .then(rt::Transform::translation(c[2], c[3]));
        if (!world.is_identity()) m = m.then(world);
        const double u[4] = {0, static_cast<double>(img->width), static_cast<double>(img->width), 0};
        const double v[4] = {0, 0, static_cast<double>(img->height), static_cast<double>(img->height)};
        for (int k = 0; k < 4; ++k) {
            // All four corners are needed: a turn or a negative scale can make any of them the
            // outermost.
            const rt::Point p = m.apply(u[k], v[k]);
            if (!std::isfinite(p.x) || !std::isfinite(p.y)) return false;
            // The first corner sets the box outright, or the starting zeros would stretch it to
            // the picture's corner.
            x0 = any ? std::min(x0, p.x) : p.x;
            x1 = any ? std::max(x1, p.x) : p.x;
            y0 = any ? std::min(y0, p.y) : p.y;
            y1 = any ? std::max(y1, p.y) : p.y;
            any = true;
        }
    }
    // Nothing drawn gives an empty box, so the next repaint has nothing to wipe.
    if (!any) {
        box = {0, 0, 0, 0};
        return true;
    }
    // Far off the picture either way: held to a range that whole numbers take.
    const auto whole = [](double a) { return static_cast<int>(std::clamp(a, -1e6, 1e6)); };
    // Rounded outwards before the spare pixels are added: 10.3 to 20.2 becomes 8 to 23.
    box = {whole(std::floor(x0)) - 2, whole(std::floor(y0)) - 2, whole(std::ceil(x1)) + 2, whole(std::ceil(y1)) + 2};
    return true;
}

// ---------------------------------------------------------------- upgrade pictures

void guicontrol::draw_upgrades(int player) {
    if (player != 1 && player != 2) return;
    rt::Engine& e = eng();
    rt::Renderer* r = renderer(e);
    if (!r) return;
    const int surface = player == 1 ? vpusurf : rkusurf;
    // Fails when the surface is gone, and the picture is then left unpainted.
    if (!r->surface_set_target(surface)) return;
    r->clear(rt::kBlack, 0);
    const int sprite = sprite_id(e, player == 1 ? "zappowerups" : "roadkillpowerups");
    // Players count from 1, the globals from 0; the check at the top keeps this index at 0 or 1.
    const PlayerGlobals& p = glob().p[static_cast<std::size_t>(player - 1)];
    if (sprite >= 0)
        for (int f = 1; f <= 36; ++f)
            if (owned(p, kUpgradeFrames[f - 1]) != 0) r->draw_sprite_ext(sprite, f, 0, 0, 1, 1, 0, rt::kWhite, 1);
    r->surface_reset_target();
}

void guicontrol::build_upgrade_picture(int player) {
    rt::Engine& e = eng();
    rt::Renderer* r = renderer(e);
    // Below 15 frames a second the rebuild waits for a later call, and the old sprite stays in use
    // meanwhile.
    if (!r || e.fps_real < 15) return;
    int& surface = player == 1 ? vpusurf : rkusurf;
    int& sprite = player == 1 ? vpuspr : rkuspr;
    // The surface doubles as the mark that the picture is current: freeing it is what asks for a
    // rebuild.
    if (r->surface_exists(surface)) return;
    // `surface` refers to the member that draw_upgrades reads, so it has to be assigned before
    // that call.
    surface = make_cleared(r, kUpgradeBig, kUpgradeBig);
    draw_upgrades(player);
    // Removed before its replacement is stored, or the old bank entry would be left behind with no
    // id pointing to it.
    drop_sprite(e, sprite);
    if (e.bank)
        sprite = r->sprite_from_surface(*e.bank, surface, 0, 0, kUpgradeBig, kUpgradeBig, 0, 0,
                                        player == 1 ? "vpuspr" : "rkuspr");
    // Has to follow the making of the sprite, which needs the painted pixels. The small surface
    // stays behind to show that the picture is built.
    r->surface_resize(surface, kUpgradeSmall, kUpgradeSmall);  // cleared as it shrinks
}

// ---------------------------------------------------------------- state dumps

void guicontrol::fields(rt::FieldSink& f) const {
    f.add("rdo", rdo);
    f.add("redrawground", redrawground);
    f.add("tran", tran);
    f.add("fadetowhite", fadetowhite);
    f.add("grx", grx);
    f.add("gry", gry);
    f.add("upx", upx);
    f.add("upy", upy);
    f.add("shake", shake);
    f.add("shakedir", shakedir);
    f.add("panelangle", panelangle);
    for (std::size_t i = 0; i < slots.size(); ++i) {
        const WheelSlots& w = slots[i];
        const std::string sfx = number_suffix(static_cast<int>(i));
        // Pairs each member with its dump name; the suffix for the slot's index keeps the two sets
        // of names apart.
        const std::pair<const char*, double> named[] = {
            {"xwvi", w.xwvi},   {"ywvi", w.ywvi},   {"xwi", w.xwi},     {"ywi", w.ywi},     {"xwii", w.xwii},
            {"ywii", w.ywii},   {"xwiii", w.xwiii}, {"ywiii", w.ywiii}, {"xwiv", w.xwiv},   {"ywiv", w.ywiv},
            {"xaxiv", w.xaxiv}, {"yaxiv", w.yaxiv}, {"xai", w.xai},     {"yai", w.yai},     {"xaii", w.xaii},
            {"yaii", w.yaii},   {"xaiii", w.xaiii}, {"yaiii", w.yaiii}, {"xaiv", w.xaiv},   {"yaiv", w.yaiv}};
        // The joined name is a temporary that lasts only until the call returns.
        for (const auto& [name, v] : named) f.add((name + sfx).c_str(), v);
    }
    // These are given their starting values only in box rooms, so other rooms leave them out of
    // the dump.
    if (traits_.box) {
        f.add("timelimit", timelimit);
        f.add("tli", tli);
        f.add("tlii", tlii);
        f.add("tliii", tliii);
        f.add("msi", msi);
        f.add("msii", msii);
        f.add("msiii", msiii);
        f.add("topms", topms);
        f.add("iom", iom);
        f.add("iiom", iiom);
        f.add("iiiom", iiiom);
        f.add("mloy", mloy);
        f.add("mhiy", mhiy);
        f.add("mlox", mlox);
        f.add("mhix", mhix);
    }
}

RT_KIND(guicontrol, rt::Instance);

// Goes through the alarm rather than setting `redrawground`, so parked blocks are woken first. It
// replaces a longer count already running, and does nothing when there is no camera object.
void request_ground_redraw(rt::Engine& e) {
    if (auto* g = e.first<guicontrol>()) g->alarm[guicontrol::kRedraw] = 1;
}

}  // namespace zw
