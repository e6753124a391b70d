#pragma once
// The software renderer: every drawing facility the game uses, over pictures in memory.
//
// Coordinates: a draw call's coordinates go through the transform stack (the "world" transform),
// then through the projection of the current target: identity for a surface or the bare screen,
// the room-to-port map inside begin_view(), the GUI layer's scale and offset inside begin_gui().
// Pixel centres sit at half-integers; sprites and surfaces put their top-left texel at the given
// integer position. Rectangles include both corner pixels; lines and outlines run through the
// centres of the pixels they name.
//
// Colours are 0xRRGGBB; opacities are 0..1. Pictures hold premultiplied pixels (image.hpp).
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "runtime/core/services.hpp"
#include "runtime/gfx/font.hpp"
#include "runtime/gfx/image.hpp"
#include "runtime/gfx/raster.hpp"
#include "runtime/gfx/sprite_bank.hpp"
#include "runtime/gfx/transform.hpp"

namespace rt {

enum class HAlign { left, center, right };
enum class VAlign { top, middle, bottom };

// The GUI layer: a layout of width x height units drawn at scale and offset into the screen.
struct GuiLayer {
    double width = 720, height = 352;
    double scale_x = 1, scale_y = 1;
    double offset_x = 0, offset_y = 0;
};

// The calibrated GUI layer of a layout on a display: (display / layout) x (0.9 + extra scale),
// shifted by 5 % of the display plus the offsets (display pixels). At zero extras the layout fills
// 90 % of the display, centred.
GuiLayer calibrated_gui(int display_w, int display_h, double layout_w, double layout_h,
                        double extra_scale_x, double extra_scale_y, double offset_x, double offset_y);

class DrawKeep;

class Renderer : public DrawSink {
public:
    explicit Renderer(const SpriteBank& sprites, int screen_w = 800, int screen_h = 450);
    ~Renderer() override;

    // --- the screen image (what the window shows and screenshots save) ---
    const Image& screen() const { return screen_; }
    Image& screen() { return screen_; }
    void resize_screen(int w, int h);
    // Call at the start of each frame: drawing goes to the screen again, whatever targets a
    // previous frame left pushed. Colour, opacity, blending, flat colour, shader, font and the
    // transform persist from frame to frame, as games expect of their drawing state.
    void begin_frame();
    // Everything back to its start: the above plus no shader, identity transform, normal
    // blending, white, opacity 1, no flat colour.
    void reset_state();

    // --- surfaces ---
    int surface_create(int w, int h);  // cleared to transparent; ids are never reused; -1 on bad size
    bool surface_exists(int surface) const;
    void surface_free(int surface);
    int surface_width(int surface) const;   // 0 when it does not exist
    int surface_height(int surface) const;
    void surface_resize(int surface, int w, int h);  // the contents are cleared
    const Image* surface_image(int surface) const;
    Image* surface_image(int surface);
    // Pushes the surface as the target: drawing lands in its pixels, unprojected. False (and
    // nothing pushed) when it does not exist.
    bool surface_set_target(int surface);
    void surface_reset_target();  // pops one target; the screen is the bottom, never popped
    // Test hook: every surface is lost at once, as when a display device is reset. Their ids stop
    // existing; owners must notice and re-create them.
    void lose_all_surfaces();
    // Copies an area of a surface into a new one-frame sprite of the bank; -1 when the surface is
    // missing or the area empty.
    int sprite_from_surface(SpriteBank& bank, int surface, int x, int y, int w, int h, int xorig,
                            int yorig, const std::string& name) const;

    // Clears the whole current target (ignores clip, blend and transform).
    void clear(Colour c, double alpha = 1);

    // --- pictures nobody looks at ---
    // What is painted: everything; the surfaces but not the screen (a frame nobody looks at, whose
    // surfaces a later frame may show); or nothing (a run that looks at no later frame). Whatever
    // is left unpainted, every call does all it does besides (drawing state, caches, pictures
    // made), so the game draws and plays the same.
    enum class Paint { all, surfaces, none };
    void set_paint(Paint p) { paint_ = p; }
    Paint paint() const { return paint_; }
    // Whether the screen holds what painting everything would have left in it: not from the first
    // paint of the screen skipped until the next clear of the whole screen, nor ever again once a
    // paint of a surface was skipped (surfaces keep what is drawn into them).
    bool screen_exact() const { return !screen_behind_ && !surfaces_behind_; }

    // --- drawing state ---
    void set_blend(BlendMode m) { blend_ = m; }
    BlendMode blend() const { return blend_; }
    void set_flash(Colour c) { flash_ = true; flash_colour_ = c; }
    void clear_flash() { flash_ = false; }
    bool flashing() const { return flash_; }
    Colour flash_colour() const { return flash_colour_; }
    void set_colour(Colour c) { colour_ = c; }
    Colour colour() const { return colour_; }
    void set_alpha(double a) { alpha_ = a; }
    double alpha() const { return alpha_; }
    void set_circle_precision(int segments);  // at least 4, rounded to a multiple of 4
    int circle_precision() const { return circle_segments_; }

    // --- the transform stack; each operation is applied after those before it ---
    void transform_push();
    void transform_pop();  // popping an empty stack leaves the identity
    void transform_identity();
    void transform_translate(double dx, double dy);
    void transform_scale(double sx, double sy);  // depth is scaled by 0: the drawing stays flat
    void transform_rotate_z(double degrees);
    void transform_rotate_x(double degrees);
    void transform_rotate_y(double degrees);
    void transform_set(const Transform& t) { world_ = t; }
    const Transform& transform() const { return world_; }

    // --- shaders ---
    int shader_find(std::string_view name) const;  // -1 when unknown
    // Selects a shader for what is drawn next; an unknown id or name selects none.
    void shader_set(int shader);
    void shader_set(std::string_view name) { shader_set(shader_find(name)); }
    void shader_reset() { shader_ = -1; }
    int shader_current() const { return shader_; }
    // A uniform's location; the same name has the same location in every shader, so a location
    // looked up on one shader serves a variant that takes the same uniform. -1 when the shader
    // does not take that uniform.
    int shader_uniform(int shader, std::string_view name) const;
    // Sets a uniform of the current shader; values stay with that shader until set again.
    void shader_set_uniform(int location, float x, float y = 0, float z = 0, float w = 0);

    // --- sprites ---
    void draw_sprite(int sprite, double subimg, double x, double y);  // white, global opacity
    void draw_sprite_ext(int sprite, double subimg, double x, double y, double xscale,
                         double yscale, double angle, Colour colour, double alpha) override;
    void draw_sprite_part(int sprite, double subimg, double left, double top, double w, double h,
                          double x, double y);
    void draw_sprite_part_ext(int sprite, double subimg, double left, double top, double w,
                              double h, double x, double y, double xscale, double yscale,
                              Colour colour, double alpha);
    void draw_sprite_stretched(int sprite, double subimg, double x, double y, double w, double h);
    void draw_sprite_stretched_ext(int sprite, double subimg, double x, double y, double w,
                                   double h, Colour colour, double alpha);
    // Repeats the sprite over the whole current target (or view) with one copy's origin at (x, y).
    void draw_sprite_tiled(int sprite, double subimg, double x, double y);
    void draw_sprite_tiled_ext(int sprite, double subimg, double x, double y, double xscale,
                               double yscale, Colour colour, double alpha);
    // The frame stretched onto the quadrilateral of its corners: top-left, top-right,
    // bottom-right, bottom-left; drawn as two triangles, each mapped affinely.
    void draw_sprite_pos(int sprite, double subimg, double x1, double y1, double x2, double y2,
                         double x3, double y3, double x4, double y4, double alpha);

    // --- surfaces drawn ---
    void draw_surface(int surface, double x, double y);
    void draw_surface_ext(int surface, double x, double y, double xscale, double yscale,
                          double angle, Colour colour, double alpha);
    void draw_surface_stretched(int surface, double x, double y, double w, double h);
    void draw_surface_stretched_ext(int surface, double x, double y, double w, double h,
                                    Colour colour, double alpha);
    void draw_surface_part(int surface, double left, double top, double w, double h, double x, double y);
    void draw_surface_part_ext(int surface, double left, double top, double w, double h, double x,
                               double y, double xscale, double yscale, Colour colour, double alpha);
    // Any picture (a frame or a surface) through the full pipeline; `local` maps the picture's
    // pixels to draw coordinates before the transform stack.
    void draw_image(const Image& img, double left, double top, double w, double h,
                    const Transform& local, Colour colour, double alpha);

    // --- shapes (global colour and opacity unless colours are given) ---
    void draw_rectangle(double x1, double y1, double x2, double y2, bool outline);
    // Corners: top-left, top-right, bottom-right, bottom-left.
    void draw_rectangle_colour(double x1, double y1, double x2, double y2, Colour c1, Colour c2,
                               Colour c3, Colour c4, bool outline);
    void draw_line(double x1, double y1, double x2, double y2);
    void draw_line_width(double x1, double y1, double x2, double y2, double width);
    void draw_line_width_colour(double x1, double y1, double x2, double y2, double width,
                                Colour c1, Colour c2);
    void draw_triangle(double x1, double y1, double x2, double y2, double x3, double y3, bool outline);
    void draw_triangle_colour(double x1, double y1, double x2, double y2, double x3, double y3,
                              Colour c1, Colour c2, Colour c3, bool outline);
    void draw_circle(double x, double y, double r, bool outline);
    // From the centre colour to the edge colour.
    void draw_circle_colour(double x, double y, double r, Colour centre, Colour edge, bool outline);
    void draw_ellipse(double x1, double y1, double x2, double y2, bool outline);
    void draw_ellipse_colour(double x1, double y1, double x2, double y2, Colour centre,
                             Colour edge, bool outline);
    void draw_point(double x, double y);

    // --- text ("#" breaks a line, "\#" is a literal "#") ---
    void set_font(const Font* f) { font_ = f; }
    const Font* font() const { return font_; }
    void set_halign(HAlign a) { halign_ = a; }
    void set_valign(VAlign a) { valign_ = a; }
    HAlign halign() const { return halign_; }
    VAlign valign() const { return valign_; }
    void draw_text(double x, double y, std::string_view text);
    // `sep` < 0: the font's line height; `width` < 0: no wrapping.
    void draw_text_ext(double x, double y, std::string_view text, double sep, double width);
    void draw_text_transformed(double x, double y, std::string_view text, double xscale,
                               double yscale, double angle);
    void draw_text_ext_transformed(double x, double y, std::string_view text, double sep,
                                   double width, double xscale, double yscale, double angle);
    // Corner colours: top-left, top-right, bottom-right, bottom-left.
    void draw_text_colour(double x, double y, std::string_view text, Colour c1, Colour c2,
                          Colour c3, Colour c4, double alpha);
    // Every text drawing comes through here.
    virtual void draw_text_general(double x, double y, std::string_view text, double sep, double width,
                           double xscale, double yscale, double angle, Colour c1, Colour c2,
                           Colour c3, Colour c4, double alpha);
    double string_width(std::string_view text) const { return string_width_ext(text, -1, -1); }
    double string_height(std::string_view text) const { return string_height_ext(text, -1, -1); }
    double string_width_ext(std::string_view text, double sep, double width) const;
    double string_height_ext(std::string_view text, double sep, double width) const;
    // The lines a text breaks into, with "\#" already turned into "#".
    std::vector<std::string> text_lines(std::string_view text, double width) const;
    // One-coloured lines of text are drawn as one picture of the whole line, kept between frames,
    // instead of one picture per glyph. The pixels are the same either way but for a rare pixel
    // whose centre lies within rounding of a glyph's edge. Off draws glyph by glyph (for comparing
    // the two). Returns the previous setting.
    static bool use_text_runs(bool on);
    // Pictures wholly beside the clip are left out before the rasteriser is set up; off hands
    // them to it all the same (for comparing; the pixels are the same). Returns the previous setting.
    static bool use_skips(bool on);
    // A large draw of a sprite's frame that comes again with the same numbers in the same drawing
    // state (the paper over a whole screen, every frame) keeps the picture's rows as they are
    // blended, and blends them again: the same pixels without fetching and tinting them anew. Off
    // draws afresh every time (for comparing). Returns the previous setting.
    static bool use_draw_keep(bool on);
    struct KeepCounts {
        long long kept = 0;  // draws whose rows were kept
        long long hits = 0;  // draws blended from kept rows
        std::size_t bytes = 0;  // memory the kept rows hold now
    };
    KeepCounts keep_counts() const;

    // --- the view and the GUI layer ---
    // Pushes `surface` (or the screen for -1) as target with the view's room area mapped onto its
    // port; only the port's pixels can change until end_view(). False when the surface is gone.
    bool begin_view(const View& view, int surface);
    void end_view();
    void set_gui_layer(const GuiLayer& g) { gui_ = g; }
    const GuiLayer& gui_layer() const { return gui_; }
    // Pushes the screen as target with the GUI layer's projection.
    void begin_gui();
    void end_gui() { surface_reset_target(); }

private:
    struct Target {
        int surface = -1;  // -1: the screen
        Transform projection;
        ClipRect clip;
    };
    struct ShaderSlot {
        std::string name;
        ShaderKind kind;
        std::vector<int> uniforms;  // locations taken
        std::vector<std::array<float, 4>> values;
    };

    Image* target_image();
    // True when what is painted leaves out the current target: the paint is skipped.
    bool skip_paint();
    RasterState raster_state();
    const ShaderState* current_shader_state();
    // Whether the current shader moves or blends texels (haze, radial blurs, blur) rather than
    // recolouring each one on its own.
    bool distorting_shader() const;
    Transform full(const Transform& local) const;
    void fill(const RasterVertex* v, int n, const Image* tex, bool per_vertex);
    // draw_image; `sprite` >= 0 says the picture is that sprite's frame, which never changes.
    void draw_picture(const Image& img, double left, double top, double w, double h,
                      const Transform& local, Colour colour, double alpha, int sprite);
    // A polygon of a sprite's frame through the keep of large draws.
    void fill_kept(const RasterVertex* v, int n, const Image& tex, int sprite, bool wrap);
    // The line's glyphs laid side by side in one picture, from the line's left edge; null when
    // the line cannot be drawn that way (glyphs that overlap).
    const Image* text_run(const Font& f, std::string_view line);
    void ellipse_impl(double cx, double cy, double rx, double ry, Colour centre, Colour edge,
                      bool outline);
    void register_shaders();

    const SpriteBank& sprites_;
    Image screen_;
    std::vector<std::unique_ptr<Image>> surfaces_;
    std::vector<Target> targets_;
    Transform world_;
    std::vector<Transform> world_stack_;
    BlendMode blend_ = BlendMode::normal;
    bool flash_ = false;
    Colour flash_colour_ = 0;
    Colour colour_ = kWhite;
    double alpha_ = 1;
    int circle_segments_ = 24;
    const Font* font_ = nullptr;
    std::unordered_map<std::string, Image> text_runs_;  // by font serial and line
    const Image* last_run_ = nullptr;  // the line text_run() found last, in text_runs_
    std::uint64_t last_run_serial_ = 0;
    std::string last_run_line_;
    HAlign halign_ = HAlign::left;
    VAlign valign_ = VAlign::top;
    GuiLayer gui_;
    std::vector<ShaderSlot> shaders_;
    std::vector<std::string> uniform_names_;
    int shader_ = -1;
    ShaderState shader_state_;
    Paint paint_ = Paint::all;
    bool screen_behind_ = false, surfaces_behind_ = false;
    std::unique_ptr<DrawKeep> keep_;
};

}  // namespace rt
