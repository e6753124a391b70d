#pragma once
// The small interfaces through which the engine core reaches facilities that live in other runtime
// folders (drawing, network, time). Each has a real and a null or scripted implementation.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace rt {

enum class MaskShape { rect, ellipse, precise };

// What the core and the collision layer need to know of a sprite; the pictures live in gfx/.
struct SpriteInfo {
    std::string name;
    int frames = 1;
    int width = 1, height = 1;
    int xorig = 0, yorig = 0;
    // Collision box in sprite pixels, inclusive, relative to the sprite's top-left corner.
    int bbox_left = 0, bbox_top = 0, bbox_right = 0, bbox_bottom = 0;
    MaskShape mask = MaskShape::rect;
    double speed = 1.0;  // default image_speed of instances that take this sprite
    // For precise masks: per frame, width * height bytes, non-zero where the frame is solid.
    std::vector<std::vector<std::uint8_t>> frame_masks;
};

class SpriteCatalog {
public:
    virtual ~SpriteCatalog() = default;
    virtual int find(std::string_view name) const = 0;  // -1 when there is no such sprite
    virtual const SpriteInfo* info(int sprite) const = 0;  // nullptr for -1 or unknown
};

// The one view: the part of the room shown (x, y, w, h in room pixels) and the port it is drawn into
// (in pixels of the surface the world is rendered to). The game sets it each frame.
struct View {
    bool enabled = false;
    double x = 0, y = 0, w = 360, h = 176;
    int port_x = 0, port_y = 0, port_w = 360, port_h = 176;
    double angle = 0;
};

// The engine's plain drawing of an instance with no draw handler of its own.
class DrawSink {
public:
    virtual ~DrawSink() = default;
    virtual void draw_sprite_ext(int sprite, double subimg, double x, double y, double xscale,
                                 double yscale, double angle, std::uint32_t colour, double alpha) = 0;
};

// One answer to an HTTP request, delivered as the asynchronous event of a frame, after its alarms.
struct HttpAnswer {
    int id = 0;
    bool ok = false;       // completed (true) or failed (false)
    int http_status = 0;   // 0 when the request failed
    std::string url;
    std::string body;
};

class HttpService {
public:
    virtual ~HttpService() = default;
    virtual int get(const std::string& url) = 0;  // request id, never 0, never reused
    // Answers that have arrived since the last call, in arrival order.
    virtual std::vector<HttpAnswer> take_answers() = 0;
    // The game restarted: answers to earlier requests must never reach the new game.
    virtual void drop_pending() = 0;
    // Called once per frame before answers are taken, for scripted networks that count frames.
    virtual void begin_frame(long /*frame*/) {}
};

// Where reseeding draws its seeds from: the clock in a window, the --seed value headless.
class SeedSource {
public:
    virtual ~SeedSource() = default;
    virtual std::uint64_t next_seed() = 0;
};

class Clock {
public:
    virtual ~Clock() = default;
    virtual std::int64_t micros() const = 0;
};

}  // namespace rt
