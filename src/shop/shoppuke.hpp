#pragma once
// A coin or an item icon flying through the shop scene: coins from a player's cat to the merchant,
// the bought item from the merchant back to the buyer's cat. Aim and speed are chosen afresh each
// frame; only the x coordinate ends a flight, at a line just past the mouth it flies to.
#include <string>

#include "runtime/core/engine.hpp"

namespace zw {

class shoppuke : public rt::Instance {
public:
    // "merchant", "zap" (player 1's cat) or "roadkill" (player 2's cat); set by the creator.
    std::string go_to;

    void on_create() override;
    void on_step() override;
    void fields(rt::FieldSink& f) const override { f.add("goto", go_to); }
};

// The scene's mouths, in room coordinates: items leave the merchant's and coins arrive there;
// coins leave a cat's and items arrive there.
inline constexpr double kMerchantMouthX = 252, kMerchantMouthY = 92;
inline constexpr double kCatMouthX[] = {112, 115}, kCatMouthY[] = {98, 112};

// The depth of every scene actor: under the shop screen, which shows them only in its scene.
inline constexpr double kShopSceneDepth = 20;

// Creates a flying coin or icon at (x, y) for `go_to`, with its sprite, frame, animation and scale.
shoppuke* spit(rt::Engine& e, double x, double y, const std::string& go_to, const char* sprite, double frame,
               double speed, double scale);

// The scene's actors drawn so as to rest: idle only once nothing is in flight.
bool puke_in_flight(const rt::Engine& e);

}  // namespace zw
