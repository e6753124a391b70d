#pragma once
// One 16 x 16 piece of a falling column of liquid. The top piece of a column throws foam, the bottom
// piece spray, on every frame; which pieces those are is found on creation and again two frames
// later, once the whole column stands.
#include "run/changeparent.hpp"

namespace zw {

class sewagefall : public changeparent {
public:
    static constexpr int kEndsAlarm = 0;
    static constexpr double kEndsAgain = 2;
    static constexpr double kThrowFps = 30;  // foam and spray at this measured rate or more
    static constexpr int kFoam = 3, kSpray = 6;
    double top = 0;     // 1: no fall piece just above it
    double bottom = 0;  // 1: no fall piece just below it
    void on_create() override;
    void on_alarm(int n) override;
    void on_step() override;
    RT_DRAWS_NOTHING  // drawn by the liquids' layer of the camera's world draw pass
    void fields(rt::FieldSink& f) const override;

protected:
    virtual const char* look() const { return "sewagefall"; }
    virtual rt::Kind* foam() const;
    virtual rt::Kind* spray() const;

private:
    void find_ends();
};

// A column of box water. Nothing makes one; its ends are found among the sewage columns' pieces,
// its own kind included.
class waterfall : public sewagefall {
protected:
    const char* look() const override { return "waterfall"; }
    rt::Kind* foam() const override;
    rt::Kind* spray() const override;
};

}  // namespace zw
