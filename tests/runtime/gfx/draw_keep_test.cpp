// A large draw of a sprite's frame that comes again keeps its rows and is blended from them: it
// must paint exactly what drawing it afresh paints, and anything that changes what it paints must
// make it be drawn afresh.
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

#include "runtime/gfx/raster.hpp"
#include "runtime/gfx/renderer.hpp"

namespace rt {
namespace {

constexpr int kScreenW = 480, kScreenH = 300;

Image random_sheet(std::mt19937& g, int w, int h) {
    Image img(w, h);
    int left = 0, kind = 0;
    for (Pixel& p : img.pixels) {
        if (left-- <= 0) {  // runs of clear, opaque and partly clear texels, as in real art
            left = static_cast<int>(g() % 24);
            kind = static_cast<int>(g() % 3);
        }
        const int a = kind == 0 ? 0 : kind == 1 ? 255 : static_cast<int>(g() % 256);
        p = premultiply(rgb(int(g() % 256), int(g() % 256), int(g() % 256)), a);
    }
    return img;
}

// Everything one draw of the paper-like sheet is made of.
struct Look {
    int sprite = 0;
    double frame = 0, x = 3, y = 2, xs = 2, ys = 2, angle = 0;
    Colour colour = kWhite;
    double alpha = 0.25;
    BlendMode blend = BlendMode::normal;
    const char* shader = nullptr;
    float levels = 0;  // the posterize uniform, where set
    float phase = 0;   // the haze's phase, where set
    bool flash = false;
    Colour flash_colour = rgb(250, 240, 10);
    double world_dx = 0;
    int port_w = kScreenW;  // the view's port, from the top-left corner
    int surface_w = 0;      // > 0: drawn into a surface of this width instead of the screen
    bool tiled = false;
    bool portable = false;     // portable kernels, no shortcuts
};

struct Fixture {
    std::mt19937 g{31};
    SpriteBank bank;
    int sheet = -1, other = -1;
    Fixture() {
        for (int s = 0; s < 2; ++s) {
            SpriteInfo info;
            info.name = s == 0 ? "sheet" : "other";
            info.width = 220;
            info.height = 130;
            info.xorig = 0;
            info.yorig = 0;
            std::vector<Image> frames;
            frames.push_back(random_sheet(g, info.width, info.height));
            frames.push_back(random_sheet(g, info.width, info.height));
            (s == 0 ? sheet : other) = bank.add(info, std::move(frames));
        }
    }
};

// One renderer drawing looks onto a busy screen and two surfaces, the keep on or off.
struct Painter {
    Renderer r;
    int surfaces[2];
    int washes = 0;
    explicit Painter(const SpriteBank& bank) : r(bank, kScreenW, kScreenH) {
        std::mt19937 g(7);
        r.screen() = random_sheet(g, kScreenW, kScreenH);
        surfaces[0] = r.surface_create(kScreenW, kScreenH);
        surfaces[1] = r.surface_create(kScreenW + 16, kScreenH);
        for (int s : surfaces) *r.surface_image(s) = random_sheet(g, r.surface_width(s), kScreenH);
    }
    void draw(const Fixture& f, const Look& k) {
        const bool vector = use_vector_kernels(!k.portable);
        const bool shortcuts = use_shortcuts(!k.portable);
        const int target = k.surface_w == kScreenW ? surfaces[0] : k.surface_w > 0 ? surfaces[1] : -1;
        if (target >= 0) r.surface_set_target(target);
        View view;
        view.w = view.port_w = k.port_w;
        view.h = view.port_h = kScreenH;
        r.begin_view(view, target);
        r.transform_identity();
        // A wash that differs from draw to draw, so that a draw which paints the same pixels
        // twice (opaque blending) shows rows it left out.
        ++washes;
        r.set_blend(BlendMode::normal);
        r.shader_reset();
        r.clear_flash();
        r.set_colour(rgb(washes * 37 % 256, washes * 91 % 256, washes * 13 % 256));
        r.set_alpha(0.5);
        r.draw_rectangle(0, 0, kScreenW + 16, kScreenH, false);
        r.set_alpha(1);
        if (k.world_dx != 0) r.transform_translate(k.world_dx, 0);
        r.set_blend(k.blend);
        if (k.shader) {
            r.shader_set(k.shader);
            if (k.levels > 0) r.shader_set_uniform(r.shader_uniform(r.shader_current(), "levels"), k.levels);
            if (k.phase > 0) r.shader_set_uniform(r.shader_uniform(r.shader_current(), "uPhase"), 0.02f, 0.01f, k.phase, 3);
        } else {
            r.shader_reset();
        }
        if (k.flash) r.set_flash(k.flash_colour);
        else r.clear_flash();
        const int sprite = k.sprite == 0 ? f.sheet : f.other;
        if (k.tiled) r.draw_sprite_tiled_ext(sprite, k.frame, k.x, k.y, k.xs, k.ys, k.colour, k.alpha);
        else r.draw_sprite_ext(sprite, k.frame, k.x, k.y, k.xs, k.ys, k.angle, k.colour, k.alpha);
        r.end_view();
        if (target >= 0) r.surface_reset_target();
        r.transform_identity();
        use_shortcuts(shortcuts);
        use_vector_kernels(vector);
    }
    const Image& target(const Look& k) const {
        return k.surface_w == kScreenW ? *r.surface_image(surfaces[0])
               : k.surface_w > 0      ? *r.surface_image(surfaces[1])
                                      : r.screen();
    }
};

// Draws the same looks with the keep and without it, comparing the target after every draw.
struct Pair {
    Fixture& f;
    Painter kept{f.bank}, fresh{f.bank};
    explicit Pair(Fixture& fx) : f(fx) {}
    void draw(const Look& k, const std::string& what) {
        kept.draw(f, k);
        const bool keep = Renderer::use_draw_keep(false);
        fresh.draw(f, k);
        Renderer::use_draw_keep(keep);
        ASSERT_TRUE(kept.target(k).pixels == fresh.target(k).pixels) << what;
    }
};

// Draws a look until it is blended from kept rows; how many draws that took.
int draws_until_kept(Pair& p, const Look& k, const std::string& what) {
    for (int n = 1; n <= 4; ++n) {
        const long long hits = p.kept.r.keep_counts().hits;
        p.draw(k, what + ", draw " + std::to_string(n));
        if (::testing::Test::HasFatalFailure()) return n;
        if (p.kept.r.keep_counts().hits > hits) return n;
    }
    return 0;
}

TEST(DrawKeep, ALargeSheetDrawnAgainPaintsWhatDrawingItAfreshPaintsAndAnyChangeDrawsAfresh) {
    Fixture f;
    const Look base;
    struct Case {
        const char* what;
        std::function<void(Look&)> change;
        bool keeps;  // the changed draw is kept in its turn
    };
    const std::vector<Case> cases = {
        {"a sixty-fourth of a pixel across", [](Look& k) { k.x += 1.0 / 64; }, true},
        {"a hair of scale", [](Look& k) { k.xs = 2.001; }, true},
        {"a hair of turn", [](Look& k) { k.angle = 0.5; }, true},
        {"a tint", [](Look& k) { k.colour = rgb(255, 200, 120); }, true},
        {"another opacity", [](Look& k) { k.alpha = 0.3; }, true},
        {"additive blending", [](Look& k) { k.blend = BlendMode::add; }, true},
        {"opaque blending", [](Look& k) { k.blend = BlendMode::opaque; }, true},
        {"a flat colour", [](Look& k) { k.flash = true; }, true},
        {"another flat colour", [](Look& k) { k.flash = true, k.flash_colour = rgb(20, 200, 250); }, true},
        {"a greyscale shader", [](Look& k) { k.shader = "greyscale"; }, true},
        {"an inverting shader", [](Look& k) { k.shader = "invert"; }, true},
        {"posterized to 3 levels", [](Look& k) { k.shader = "vbposterize", k.levels = 3; }, true},
        {"posterized to 6 levels", [](Look& k) { k.shader = "vbposterize", k.levels = 6; }, true},
        {"a heat haze", [](Look& k) { k.shader = "heathaze", k.phase = 1; }, false},
        {"a narrower port", [](Look& k) { k.port_w = kScreenW - 40; }, true},
        {"a world transform moving it", [](Look& k) { k.world_dx = 0.5; }, true},
        {"another frame", [](Look& k) { k.frame = 1; }, true},
        {"another sprite of the same size", [](Look& k) { k.sprite = 1; }, true},
        {"a wider surface", [](Look& k) { k.surface_w = kScreenW + 16; }, true},
        {"the portable kernels", [](Look& k) { k.portable = true; }, true},
        {"tiled", [](Look& k) { k.tiled = true; }, true},
    };
    Pair p(f);
    ASSERT_EQ(draws_until_kept(p, base, "the sheet"), 3);  // seen, kept, blended from what was kept
    for (const Case& c : cases) {
        Look changed = base;
        c.change(changed);
        const int n = draws_until_kept(p, changed, c.what);
        if (HasFatalFailure()) return;
        EXPECT_EQ(n, c.keeps ? 3 : 0) << c.what;
        // The sheet as it was is still kept, whatever came between.
        EXPECT_EQ(draws_until_kept(p, base, std::string("the sheet again after ") + c.what), 1) << c.what;
        if (HasFatalFailure()) return;
    }
}

TEST(DrawKeep, TheSameDrawOnAnotherTargetOfTheSameSizeBlendsTheSameRows) {
    Fixture f;
    Pair p(f);
    Look screen, surface;
    surface.surface_w = kScreenW;
    ASSERT_EQ(draws_until_kept(p, screen, "on the screen"), 3);
    EXPECT_EQ(draws_until_kept(p, surface, "on a surface of the screen's size"), 1);
}

TEST(DrawKeep, DrawsThatChangeEveryFrameAreNeverKeptAndTheKeptStayFew) {
    Fixture f;
    Pair p(f);
    Look sheet;
    for (int frame = 0; frame < 12; ++frame) {
        sheet.alpha = 0.05 * (frame + 1);  // a cross-fade
        p.draw(sheet, "fading, frame " + std::to_string(frame));
        if (HasFatalFailure()) return;
    }
    EXPECT_EQ(p.kept.r.keep_counts().kept, 0);
    // Many still sheets: the kept rows stay within a few targets' worth.
    for (int k = 0; k < 8; ++k) {
        Look still;
        still.y = k;
        draws_until_kept(p, still, "still sheet " + std::to_string(k));
        if (HasFatalFailure()) return;
    }
    const Renderer::KeepCounts c = p.kept.r.keep_counts();
    EXPECT_EQ(c.kept, 8);
    EXPECT_LE(c.bytes, 3 * static_cast<std::size_t>(kScreenW) * kScreenH * sizeof(Pixel) + 65536);
}

TEST(DrawKeep, SmallDrawsAndSurfacesAreDrawnAfresh) {
    Fixture f;
    Pair p(f);
    Look small;
    small.xs = small.ys = 1;  // 220 x 130: under the size worth keeping
    for (int n = 0; n < 4; ++n) p.draw(small, "small, draw " + std::to_string(n));
    // A surface drawn as a picture may be drawn into between two draws.
    Painter& r = p.kept;
    const int s = r.r.surface_create(240, 150);
    for (int n = 0; n < 4; ++n) {
        r.r.surface_set_target(s);
        r.r.clear(rgb(n * 60, 20, 90), 1);
        r.r.surface_reset_target();
        r.r.draw_surface_ext(s, 0, 0, 2, 2, 0, kWhite, 0.25);
    }
    EXPECT_EQ(r.r.keep_counts().kept, 0);
    EXPECT_EQ(r.r.keep_counts().hits, 0);
}

}  // namespace
}  // namespace rt
