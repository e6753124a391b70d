#pragma once
// A renderer that keeps the list of sprites drawn, with their frame, place, scale, turn, opacity,
// colour, blending and whether a flash colour was in force, and draws them as usual.
#include <string>
#include <vector>

#include "runtime/gfx/renderer.hpp"
#include "runtime/gfx/sprite_bank.hpp"

namespace zw_test {

class RecordingRenderer : public rt::Renderer {
public:
    struct Call {
        std::string sprite;
        double frame, x, y, xscale, yscale, angle, alpha;
        rt::Colour colour;
        bool flash;
        rt::BlendMode blend;
    };
    explicit RecordingRenderer(const rt::SpriteBank& bank, int w = 360, int h = 176)
        : rt::Renderer(bank, w, h), bank_(bank) {}
    void draw_sprite_ext(int sprite, double subimg, double x, double y, double xs, double ys, double angle,
                         rt::Colour colour, double alpha) override {
        const rt::SpriteInfo* info = bank_.info(sprite);
        calls.push_back({info ? info->name : "?", subimg, x, y, xs, ys, angle, alpha, colour, flashing(), blend()});
        rt::Renderer::draw_sprite_ext(sprite, subimg, x, y, xs, ys, angle, colour, alpha);
    }
    int count(const std::string& name) const {
        int n = 0;
        for (const Call& c : calls) n += c.sprite == name;
        return n;
    }
    // Index of the first call of the sprite, -1 when it was not drawn.
    int first(const std::string& name) const {
        for (std::size_t i = 0; i < calls.size(); ++i)
            if (calls[i].sprite == name) return static_cast<int>(i);
        return -1;
    }
    std::vector<Call> of(const std::string& name) const {
        std::vector<Call> out;
        for (const Call& c : calls)
            if (c.sprite == name) out.push_back(c);
        return out;
    }
    bool drew(const std::string& name, double frame) const {
        for (const Call& c : calls)
            if (c.sprite == name && c.frame == frame) return true;
        return false;
    }
    std::vector<Call> calls;

private:
    const rt::SpriteBank& bank_;
};

}  // namespace zw_test
