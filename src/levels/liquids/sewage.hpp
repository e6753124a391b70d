#pragma once
// A still body of liquid: one 16 x 16 tile stretched by its scales over the whole area. It lets
// specks drift up through itself, a few at a time and no more than a cap of them in the room.
#include "run/changeparent.hpp"

namespace zw {

class sewage : public changeparent {
public:
    static constexpr int kSpeckAlarm = 0;
    static constexpr double kFirstSpeck = 10, kSpeckEvery = 2;
    static constexpr double kSpeckFps = 30;  // specks only above this measured rate
    static constexpr int kSpeckCap = 75;     // specks of the body's own kind in the room
    void on_create() override;
    void on_alarm(int n) override;
    RT_DRAWS_NOTHING  // drawn by the liquids' layer of the camera's world draw pass

protected:
    virtual const char* look() const { return "sewage"; }
    virtual rt::Kind* speck() const;
};

// The box water's body.
class water : public sewage {
protected:
    const char* look() const override { return "water"; }
    rt::Kind* speck() const override;
};

}  // namespace zw
