#include "view/hud_lookups.hpp"

#include <array>
#include <cmath>
#include <string>

#include "game/globals.hpp"

namespace zw {

namespace {

constexpr int kWheelSlots = 14;

// The ammo icons and the items have orders of their own; neither is derived from the other.
struct AmmoIcon {
    std::string_view id;
    int frame;
};
constexpr std::array<AmmoIcon, 12> kAmmoIcons = {{
    {"eyeball", 2}, {"grenade", 3}, {"molotov", 4},   {"baby", 5},       {"wasp", 6},     {"lazer", 7},
    {"chainsaw", 8}, {"flame", 9},  {"snowball", 10}, {"boomerang", 11}, {"javelin", 12}, {"implosion", 13},
}};

constexpr std::array<std::string_view, 6> kGunFrames = {"pistol", "shotgun", "subm", "gatling", "flak", "tyriant"};

constexpr std::array<std::array<int, 2>, 14> kPrompts = {{
    {32779, 3}, {32780, 4}, {32775, 5}, {32776, 6}, {32773, 7}, {32774, 8}, {32769, 9},
    {32771, 10}, {32772, 11}, {32770, 12}, {32782, 13}, {32783, 14}, {32781, 15}, {32784, 16},
}};

constexpr std::array<std::string_view, 54> kItems = {
    "shotgun",  "subm",      "gatling",   "flak",       "tyriant",      "wasp",          "grenade",
    "molotov",  "lazer",     "eyeball",   "chainsaw",   "baby",         "bread",         "helmet",
    "anchor",   "pot",       "pill",      "poptart",    "binoculars",   "cocaine",       "firehat",
    "fireflower", "fireice", "firefire",  "flame",      "boomerang",    "snowball",      "javelin",
    "implosion", "gun",      "counter",   "rustysyringe", "lighter",    "mdma",          "chillpill",
    "antiantiemetic", "clocknecklace", "transfusion", "battery", "coil", "pkamp",        "magnet",
    "coupon",   "shield",    "muscledrink", "kittensatellite", "whistle", "chewedwire",  "helpinghand",
    "fork",     "orbitalmrl", "flashlight", "boot",     "match",
};

// Drops the wheel slot holding the used-up kind. The wheel can have turned since that kind was
// loaded (a turn on the frame of the last shot, or lookups skipped at a low frame rate), so the
// slot is found by its identifier: dropping slot 1 blindly would throw away a loaded kind that
// still has ammo.
void drop_from_wheel(PlayerGlobals& p, std::string_view ammo) {
    int at = 0;
    for (int s = 1; s <= kWheelSlots; ++s)
        if (p.amo.get(s).text() == ammo) {
            at = s;
            break;
        }
    if (at == 0) return;
    for (int s = at; s < kWheelSlots; ++s) p.amo[s] = p.amo.get(s + 1);
    p.amo[kWheelSlots] = rt::Value("nothing");
}

}  // namespace

double grid_limit(double value, double step) { return std::round(value / step) * step; }

namespace {
// The icon of a kind with rounds left: by its identifier, or for "gun" by the weapon in hand.
int icon_frame(const PlayerGlobals& p, std::string_view ammo) {
    if (ammo == "gun") {
        const std::string in_hand = p.wpn.get(1).text();
        for (std::size_t i = 0; i < kGunFrames.size(); ++i)
            if (kGunFrames[i] == in_hand) return 14 + static_cast<int>(i);
        return 0;
    }
    for (const AmmoIcon& a : kAmmoIcons)
        if (a.id == ammo) return a.frame;
    return 0;
}
}  // namespace

int ammo_icon(PlayerGlobals& p, std::string_view ammo) {
    if (ammo == "default") return 1;
    const double* count = ammo_count(p, ammo);
    if (!count || *count <= 0) return 0;  // "nothing", unknown kinds and used-up ones
    return icon_frame(p, ammo);
}

int amofind(PlayerGlobals& p, std::string_view ammo) {
    const int frame = ammo_icon(p, ammo);
    const double* count = ammo_count(p, ammo);
    if (count && *count <= 0) drop_from_wheel(p, ammo);
    return frame;
}

int amofindi(std::string_view ammo) { return amofind(glob().p[0], ammo); }
int amofindii(std::string_view ammo) { return amofind(glob().p[1], ammo); }

int getbuttonprompt(double code) {
    for (const auto& [c, frame] : kPrompts)
        if (code == c) return frame;
    return 17;
}

int find_item_subimage(std::string_view item) {
    for (std::size_t i = 0; i < kItems.size(); ++i)
        if (kItems[i] == item) return static_cast<int>(i);
    return -1;
}

}  // namespace zw
