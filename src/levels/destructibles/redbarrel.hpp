#pragma once
// The red barrel: solid, shot for the blast it holds. Once its hp has run out it turns invisible
// and not solid, makes one double-size enemy-hurting explosion at its centre and then three rings
// of four, 18, 36 and 54 px out, 5 frames apart; then it is gone. Barrels near each other set each
// other off, since every ring hurts what it touches.
#include <vector>

#include "levels/destructibles/destructible.hpp"

namespace zw {

class redbarrel : public blastcarrier {
public:
    static constexpr double kHp = 45;
    static constexpr double kRingFrames = 5;
    static constexpr double kRingStep = 18;  // px between rings

    static std::vector<const char*> collision_kinds() { return {"block"}; }
    void on_create() override;
    void on_step() override;
    void on_collision(rt::Instance& other) override;
    void on_draw() override;  // takes its hits here

protected:
    void blow_ring(int n) override;
    double ring_gap() const override { return kRingFrames; }
};

}  // namespace zw
