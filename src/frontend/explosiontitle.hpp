#pragma once
// The launch explosions of the title: the campaign's (`explosiontitle`) and the endless mode's
// (`explosiontitlei`). Each gives the run its starting lives once its animation has run past its
// sixth frame and goes to the run's first room.
#include "runtime/core/engine.hpp"

namespace zw {

class explosiontitle : public rt::Instance {
public:
    static constexpr double kLastFrame = 6;  // the room changes once the animation is past it
    static constexpr double kDepth = -200;   // over the menus
    void on_create() override;
    void on_step() override;
    void on_draw() override;

protected:
    virtual const char* first_room() const { return "forest1"; }
    virtual double scale() const { return 2; }
    virtual const char* picture() const { return "explosiontitle"; }
    bool launched = false;
};

class explosiontitlei : public explosiontitle {
protected:
    const char* first_room() const override { return "box"; }
    double scale() const override { return 25; }
    const char* picture() const override { return "explosiontitlei"; }
};

// The lives a run starts with: three for one player, two each for two. A one-player run leaves
// player 2 out (0 lives), whatever an earlier co-op run left.
void give_starting_lives();

}  // namespace zw
