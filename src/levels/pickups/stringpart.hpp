#pragma once
// The rising texts that report a price balloon's purchase: each rises 1 px a frame, is drawn in the
// shop font centred on its position, and is gone after 200 frames or once it leaves the view.
// `notenoughpart` says the money fell short, `lostmoneypart` shows what was paid, `stringpart` any
// text, in one colour or a new random one each frame, with a sound one frame after it appears.
#include <string>

#include "runtime/core/engine.hpp"
#include "runtime/gfx/image.hpp"

namespace zw {

// What the three share: the rise, the life, the leaving and the drawing. Not a kind of its own.
class risingtext : public rt::Instance {
public:
    static constexpr double kLife = 200;  // frames
    double age = 0;

    // The text as it is shown, and its colour this frame (drawn for every frame it is drawn).
    virtual std::string shown() const = 0;
    virtual rt::Colour colour() = 0;

    void on_step() override;
    void on_outside_view() override { destroy(); }
    void on_draw() override;
    void fields(rt::FieldSink& f) const override { f.add("age", age); }
};

class notenoughpart : public risingtext {
public:
    static constexpr char kText[] = "NOT ENOUGH CASH";
    void on_create() override;
    std::string shown() const override { return kText; }
    rt::Colour colour() override { return rt::rgb(255, 0, 0); }
};

class lostmoneypart : public risingtext {
public:
    double amount = 0;  // dollars, set by its creator
    void on_create() override;
    std::string shown() const override;  // "-$" and the amount with two decimals
    rt::Colour colour() override;        // a new random colour each frame
    void fields(rt::FieldSink& f) const override;
};

class stringpart : public risingtext {
public:
    static constexpr int kSoundAlarm = 0;
    std::string strin;          // the text
    double shade = 0;           // its colour (0xRRGGBB) while `sran` is 0; random at creation
    double sran = 1;            // 1: a new random colour each frame
    std::string isound;         // played once at it one frame after creation; "" for none
    void on_create() override;
    void on_alarm(int n) override;
    std::string shown() const override { return strin; }
    rt::Colour colour() override;
    void fields(rt::FieldSink& f) const override;
};

// A `stringpart` showing `text` at (x, y): in `shade` when given, else in changing random colours,
// sounding `sound` (none for null). Null when none could be made.
stringpart* show_string(rt::Engine& e, double x, double y, const std::string& text, const rt::Colour* shade,
                        const char* sound);

}  // namespace zw
