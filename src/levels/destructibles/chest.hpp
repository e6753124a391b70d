#pragma once
// The treasure chest of the box levels' dead ends: one hit bursts it into 150 to 250 coins as an
// enemy dies. It falls (a third as fast in sewage) and lands on blocks; a stun holds it still,
// frozen in its animation. Like every member of the family it is gone once outside the room.
#include <vector>

#include "enemies/enemyparent.hpp"

namespace zw {

class chest : public enemyparent {
public:
    static constexpr double kHp = 1;
    static constexpr double kCoins = 150, kMoreCoins = 100;  // 150 + random(100)
    static constexpr double kBurst = 1.5;                    // the death explosion's scale
    static constexpr double kSewageShare = 1.0 / 3;

    static std::vector<const char*> collision_kinds() { return {"block"}; }
    bool stuns() const override { return true; }
    void on_create() override;
    void on_step() override;
    void on_collision(rt::Instance& other) override;
    void on_draw() override;  // takes its hits here
};

}  // namespace zw
