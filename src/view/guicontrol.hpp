#pragma once
// The camera object, placed in every play room. Its position is the camera's top-left corner; its
// end step decides where the view stands and how large it is; it owns the drawing surfaces of the
// screen, the ground cache (a picture of the terrain around the view, repainted only when asked
// and laid over the world every frame) and the two players' upgrade pictures. Its alarm 0 asks for
// a ground repaint and wakes parked terrain near the view.
//
// Other kinds it works with (the cats, the run controller, room cells, bosses, the vortex) are
// reached by name, so the camera runs in any room whatever of them exist.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "game/room_traits.hpp"
#include "runtime/core/engine.hpp"
#include "runtime/gfx/transform.hpp"

namespace zw {

// Where the HUD draws one player's visible wheel slots (GUI units); the arms push them when a
// wheel turns and the HUD eases them back home. The roman numerals are slot numbers.
struct WheelSlots {
    double xwvi, ywvi, xwi, ywi, xwii, ywii, xwiii, ywiii, xwiv, ywiv;
    double xaxiv, yaxiv, xai, yai, xaii, yaii, xaiii, yaiii, xaiv, yaiv;
};
// Home positions of player 1 (index 0) and player 2.
extern const std::array<WheelSlots, 2> kWheelHome;

// What lies under the world picture on the screen, held back until it is laid (guicontrol_compose.cpp).
struct ScreenGround;

// How the background layer is painted in a frame: the random colours drawn for it, and the drawing
// state it is painted in. Where the world picture hides the layer the painting waits until the
// layer is next laid (guicontrol_compose.cpp).
struct LayerPaint {
    const void* renderer = nullptr;  // the renderer and surface it was drawn for
    int surface = -1;
    bool shop = false, pain = false;
    double shop_frame = 0, own = 0, pain_alpha = 0, murderstreak = 0;
    std::uint32_t c1 = 0, c2 = 0, c3 = 0, c4 = 0, flat = 0;
    std::uint32_t colour = 0, flash_colour = 0;
    double alpha = 1;
    int blend = 0;
    bool flash = false;
    rt::Transform transform;
};

// How the two cats stand in the box's room cells.
enum class Split { none, rows, columns, diagonal };

class guicontrol : public rt::Instance {
public:
    enum Alarm : int { kRedraw = 0, kBoxClock = 2 };

    double rdo = 0;           // refresh latch: 1 while a ground repaint is pending
    double redrawground = 0;  // 1: the ground cache is repainted at the next GUI draw
    double tran = 0.15, fadetowhite = 0;
    double grx = 0, gry = 0;  // the view position the ground cache was last painted for
    double upx = 0, upy = -8, shake = 0, shakedir = 1;
    // The panels' turning angle in degrees. Kept apart from the instance's own rotation, which
    // would turn its collision mask and refresh it in the collision space every frame.
    double panelangle = 0;
    std::array<WheelSlots, 2> slots = kWheelHome;

    // Surfaces (-1: none) and the upgrade pictures' sprites (-1: none).
    int vsurf = -1, bsurf = -1, gsurf = -1, grsurf = -1, vpusurf = -1, rkusurf = -1, tlsurf = -1;
    int vpuspr = -1, rkuspr = -1;

    // Box mode.
    double timelimit = 9999;  // the box clock, in frames
    double tli = 0, tlii = 0, tliii = 0, msi = 0, msii = 0, msiii = 0, topms = 0;
    std::string iom, iiom, iiiom;
    static constexpr int kMapColumns = 17, kMapRows = 34;
    std::vector<std::vector<double>> map, mapbeen;  // [column][row]
    double mloy = 33, mhiy = 0, mlox = 16, mhix = 0;
    int iquake = 0;  // the looping quake sound's handle, 0 for none

    void on_create() override;
    void on_destroy() override;
    void on_room_end() override;
    void on_alarm(int n) override;
    void on_begin_step() override;  // the spike traps of the box room
    void on_step() override;  // the enemy behaviour pass (enemies/enemy_pass.hpp)
    void on_end_step() override;
    void on_draw() override;  // the world draw pass (guicontrol_world.cpp)
    void on_draw_gui() override;
    void fields(rt::FieldSink& f) const override;

    // Paints one player's owned power-up overlays into that player's upgrade surface (1 or 2).
    void draw_upgrades(int player);
    // The upgrade picture of a player, built again when its surface is gone (HUD, every frame).
    void build_upgrade_picture(int player);
    // Repaints the ground cache if asked (or lost) and copies the part under the view into the
    // view surface. Runs at its place in the GUI draw.
    void ground_cache_pass();
    // The ground cache's origin in the cache picture for the view as it stands now: where the copy
    // into the view surface starts.
    double cache_copy_left() const;
    double cache_copy_top() const;

    // The ground cache as the parking pass checks it. Without a renderer (headless runs without
    // pictures) a cache that fits the view counts as standing, so the checks act as in a drawn game.
    bool ground_cache_exists() const;
    double ground_cache_width() const;
    double ground_cache_height() const;

    // The two lock texts show while these hold.
    bool width_locked() const;
    bool height_locked() const;

private:
    void release();
    void make_view_surface();
    void attach_view_surface();
    void wake_parked_blocks();
    // Paints the terrain from (ox, oy) into the ground cache, the current target.
    void repaint_ground(rt::Renderer& r, double ox, double oy);
    bool inked_box(const rt::Renderer& r, const double* calls, std::size_t n, std::array<int, 4>& box) const;
    // The screen composition, step by step (guicontrol_compose.cpp).
    void compose_background(rt::Renderer* r, bool pain, ScreenGround& ground);
    // Paints the background layer as `p` says (with `draw` false only the drawing state changes
    // it leaves behind); and pays a painting that waited, before the layer is laid.
    void paint_layer(rt::Renderer& r, const LayerPaint& p, bool draw);
    void pay_owed_layer(rt::Renderer& r);
    void compose_world_picture(rt::Renderer* r, ScreenGround& ground);
    void streak_circles(rt::Renderer* r);
    void screen_overlays(rt::Renderer* r, bool live);
    void get_ready_card(rt::Renderer* r);
    void coin_notice(rt::Renderer* r);
    void lock_texts(rt::Renderer* r);
    void paper_and_final_overlays(rt::Renderer* r);
    void fade_step(rt::Renderer* r);
    // The HUD's parts at their places in the composition (guicontrol_hud.cpp).
    void hud_streak_display(rt::Renderer* r);
    void hud_extra_lives(rt::Renderer* r);
    void hud_panels(rt::Renderer* r);
    void panel(rt::Renderer* r, int player);  // one player's panel (0 or 1) on the HUD layer
    void hud_boss_bar(rt::Renderer& r);
    void box_map_panel(rt::Renderer& r);
    void enemies_in_blocks();
    bool finalboss() const;

    std::string room_;
    RoomTraits traits_;  // of room_
    // What the ground cache was last painted with: its surface, the drawing state and every
    // terrain draw's numbers. Empty when it may not hold that picture.
    std::vector<double> grpainted_;
    // Where the ground cache (surface grinked_surface_) can hold ink: every pixel outside the
    // rectangle [x0, x1) x [y0, y1) is clear. -1: not known.
    int grinked_surface_ = -1;
    std::array<int, 4> grinked_{0, 0, 0, 0};
    // The background layer's painting of a frame whose world picture hid it: paid (painted into the
    // layer) before the layer is laid again without being painted afresh.
    bool layer_owed_ = false;
    LayerPaint owed_layer_;
};

// Rules of the screen composition that tests reach without a screen.
// The heat-haze variant of a colour mode's filter (colour_filter, game/drawing.hpp); null outside 1..5.
const char* haze_variant(double acmode);
// The final boss's port glitch: track positions of its vulnerable music (seconds), bounds inside.
bool in_glitch_window(double seconds);
// Whether the quadrilateral of corners (x[i], y[i]), in order round it either way, holds the
// rectangle [x0, x1] x [y0, y1] with `margin` to spare on every side.
bool quad_holds_rect(const double x[4], const double y[4], double x0, double y0, double x1, double y1,
                     double margin);
// The black ground and the background layer are left out where the world picture, laid opaque,
// covers them; tests switch that off to compare. Returns whether it was on.
bool use_hidden_ground_skip(bool on);
// A long murder streak hazes the world when the game has the headroom and the view is not widened.
bool streak_haze(double murderstreak, double fps_real, const rt::View& view);

// Asks for the ground cache to be repainted next frame (the camera's alarm 0), if there is a camera.
void request_ground_redraw(rt::Engine& e);

}  // namespace zw
