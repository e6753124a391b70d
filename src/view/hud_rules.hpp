#pragma once
// The rules of the HUD that tests reach without a screen: how the wheel slots glide home, what the
// slots and the money read, how much of the health gauge shows, when a panel shows, how opaque the
// HUD layer and the streak display are, the streak gauge's size, the extra lives a streak has
// earned and the boss bar's height.
#include <string>
#include <string_view>
#include <vector>

namespace rt {
class Engine;
}

namespace zw {

struct PlayerGlobals;

// One frame's step of a wheel slot coordinate towards home: up while below it, then down while
// above it. A step that overshoots comes back the next frame, so a coordinate only rests at home
// when its distance is a whole number of up-steps.
double glide_step(double v, double home, double up, double down);

// A weapon's icon frame on the weapon wheel (0 for "nothing" or anything unknown) and its letter
// ("" for none).
int weapon_icon(std::string_view weapon);
const char* weapon_letter(std::string_view weapon);
// The letter of an ammo icon frame; the gun frames and frame 0 read "GN".
const char* ammo_letter(int frame);
// An ammo slot's text: its letter, a line break, then " x" and the count, or " x~" for none.
std::string ammo_slot_text(std::string_view letter, double count);
// "$" and the money with two decimals.
std::string money_text(double money);
// The money text's width on the panel whatever the amount.
inline constexpr double kMoneyWidth = 77.25;

// The health gauge: frame 1 of the gauge whole (a cat above one hit point) or not, and how many
// units of the next frame show, from 2 units below its top; 36 units a hit point, 64 at most.
struct HealthGauge {
    bool first_whole;
    double part;  // of frame 2 when first_whole, else of frame 1
};
HealthGauge health_gauge(double hp);

// The wheel actions a player has bound, each with its socket frame of `gui` and the frame and
// place of its button prompt; unbound ones (-1) show neither.
struct WheelPrompt {
    int socket;
    int prompt;
    double x, y;
};
std::vector<WheelPrompt> wheel_prompts(const PlayerGlobals& p, int player);

// A panel shows while its cat has a body or the room is a shop, the player has lives left and the
// level is live.
bool panel_shown(bool body, bool shop, double lives, bool live);

// The x of the leftmost cat's body as a share of the view: the HUD fades near the left edge. False
// without a cat.
bool leftmost_cat_share(const rt::Engine& e, double& share);
// The HUD layer's opacity: 0.2 at the view's left edge, 1 from 40 % of its width; 1 without a cat.
double hud_layer_opacity(const rt::Engine& e);
// The streak display's opacity: 0.65 near the left edge up to 1; 1 without a cat.
double streak_opacity(const rt::Engine& e);

// The streak gauge's size: the streak timer's share left, 1 just after a kill. Each "mdma" owner
// lengthens the timer by a fifth, so the share is taken of the lengthened time.
double streak_share(double timer, double mdmai, double mdmaii);
// How many ghost copies of the streak's word stand behind it.
int streak_copies(double murderstreak);
// The lives each player has earned from a streak: 1 + 2 + ... + floor(streak / 15).
int extra_lives_total(double murderstreak);

// The boss bar's height in units (0 to 352) in a room with a bar, from its boss's health; `full`
// is the boss's own full health where the room reads one (`maxhp`, `orhp`). -1 in rooms without.
double boss_bar_height(std::string_view room, double hp, double full);

}  // namespace zw
