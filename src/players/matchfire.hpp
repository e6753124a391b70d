#pragma once
// The match's fire, left where a cat starts any jump. For 3 frames it is hidden; then it clings to a
// block 8 px above it, else 8 px to its left, else to its right (turned to face away from it), and
// shows. It burns in place for 90 frames, hitting the first enemy it touches in every frame, then
// shrinks away. Terrain it touches sets it down on what is below. It draws itself with a glow. Its
// creator hands it its owner, the body kind.
//
// Decision taken where the behaviour is left open: the three cling tests look at the single point
// 8 px away, not at the fire's whole box moved there, so a fire made on a floor never takes the
// floor under it for a ceiling.
#include "players/parentamo.hpp"

namespace zw {

class matchfire : public parentamo {
public:
    enum Alarm : int { kLife = 0, kCling = 1 };
    static constexpr double kDamage = 3;
    static constexpr double kRange = 64;
    static constexpr double kScale = 0.65;
    static constexpr double kBinoculars = 1.25;  // for each player holding them
    static constexpr double kShrink = 0.05;      // a frame on both axes
    static constexpr int kLifeFrames = 90;
    static constexpr int kClingFrames = 3;
    static constexpr double kClingReach = 8;

    double shrink = 0;  // 1 once it shrinks

    static std::vector<const char*> collision_kinds() { return terrain_collisions(); }
    bool orbits() const override { return false; }
    bool takes_lighter() const override { return false; }
    void on_create() override;
    void on_alarm(int n) override;
    void on_end_step() override;
    void on_collision(rt::Instance& other) override;
    void on_outside_view() override { destroy(); }
    void on_draw() override;
    void fields(rt::FieldSink& f) const override;

private:
    void cling();
};

}  // namespace zw
