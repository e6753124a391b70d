/*
 * Answers questions about items from constant tables, all by exact, case-sensitive identifier. One
 * set of lists gives the class, two more give the mode locks, and kPrices gives the dollars.
 * item_class, the unlock tests and unlock_notice_mode search the lists through among, while
 * price_list and price_index both follow the order of kPrices, so an index from one fits the
 * other. Nothing here changes at run time; a new item has to be entered in a class list and in
 * kPrices, with kPricedItems raised to match.
 */
#include "shop/items.hpp"

#include <algorithm>
#include <iterator>

namespace zw {

namespace {

// Only membership counts in these three lists, not order. Each item belongs in just one of them,
// as item_class stops at the first list that holds it.
constexpr std::string_view kWeapons[] = {"shotgun", "subm", "gatling", "flak", "tyriant"};
constexpr std::string_view kAmmo[] = {"wasp",    "grenade",  "molotov", "lazer",   "eyeball",   "chainsaw", "baby",
                                      "flame",   "boomerang", "snowball", "javelin", "implosion", "gun"};
constexpr std::string_view kPowerups[] = {
    "bread",      "helmet",          "anchor",       "pot",       "pill",          "poptart",     "binoculars",
    "cocaine",    "firehat",         "fireflower",   "fireice",   "firefire",      "kittensatellite", "fork",
    "magnet",     "orbitalmrl",      "chewedwire",   "helpinghand", "coupon",      "lighter",     "chillpill",
    "mdma",       "counter",         "flashlight",   "match",     "clocknecklace", "antiantiemetic", "shield",
    "rustysyringe", "transfusion",   "boot",         "battery",   "pkamp",         "whistle",     "coil",
    "muscledrink",
};
// 5 weapons, 13 ammo kinds and 36 power-ups make the 54. The check sees totals only, so an item
// entered twice could hide one left out.
static_assert(std::size(kWeapons) + std::size(kAmmo) + std::size(kPowerups) == kPricedItems);

constexpr std::string_view kCampaignUnlock[] = {
    "gatling", "wasp",    "grenade",     "lazer",  "baby",         "chainsaw", "helmet",
    "cocaine", "counter", "magnet",      "fireflower", "anchor",   "fireice",  "rustysyringe",
    "bread",   "poptart", "whistle",     "mdma",   "firehat",      "firefire",
};
constexpr std::string_view kEndlessUnlock[] = {
    "tyriant", "boomerang", "molotov",         "implosion", "fork",   "match",
    "chillpill", "kittensatellite", "coupon", "shield",    "orbitalmrl", "helpinghand",
};
// The two unlock lists share no item, so an item is locked in one mode at most.
static_assert(std::size(kCampaignUnlock) == 20 && std::size(kEndlessUnlock) == 12);

// N is deduced from the array passed in, so lists of different lengths share this one search and
// none needs its length stated.
template <std::size_t N>
bool among(const std::string_view (&list)[N], std::string_view item) {
    return std::find(std::begin(list), std::end(list), item) != std::end(list);
}

// The price list in the order of the design's table: weapons, ammo kinds, then power-ups.
struct Price {
    std::string_view item;
    double dollars;
};
// The row order is what price_index returns and differs from the class lists: "implosion" follows
// "flame" here, at index 13, where kAmmo has "boomerang" next.
constexpr Price kPrices[] = {
    {"shotgun", 21.68},   {"subm", 17},           {"gatling", 30},        {"flak", 30},          {"tyriant", 65},
    {"wasp", 2.5},        {"grenade", 3},         {"molotov", 4},         {"lazer", 5},          {"eyeball", 2},
    {"chainsaw", 8},      {"baby", 4.5},          {"flame", 2},           {"implosion", 3},      {"snowball", 3.75},
    {"boomerang", 2.25},  {"gun", 5.25},          {"javelin", 3.25},      {"bread", 10},         {"helmet", 10},
    {"anchor", 5},        {"pot", 4.2},           {"pill", 12},           {"poptart", 14},       {"binoculars", 8},
    {"cocaine", 8},       {"firehat", 20},        {"fireflower", 10},     {"fireice", 35},       {"firefire", 10},
    {"kittensatellite", 20}, {"fork", 12},        {"magnet", 6.5},        {"orbitalmrl", 20},    {"chewedwire", 13.5},
    {"helpinghand", 30},  {"coupon", 7.5},        {"lighter", 8},         {"chillpill", 8.5},    {"mdma", 7},
    {"counter", 5},       {"flashlight", 11.5},   {"match", 12.5},        {"clocknecklace", 10}, {"antiantiemetic", 13},
    {"shield", 17.25},    {"rustysyringe", 5},    {"transfusion", 10},    {"boot", 6},           {"battery", 17},
    {"pkamp", 11},        {"whistle", 10.25},     {"coil", 7},            {"muscledrink", 14},
};
static_assert(std::size(kPrices) == kPricedItems);

}  // namespace

ItemClass item_class(std::string_view item) {
    if (among(kWeapons, item)) return ItemClass::weapon;
    if (among(kAmmo, item)) return ItemClass::ammo;
    if (among(kPowerups, item)) return ItemClass::powerup;
    return ItemClass::none;
}

bool campaign_unlock(std::string_view item) { return among(kCampaignUnlock, item); }
bool endless_unlock(std::string_view item) { return among(kEndlessUnlock, item); }

// The endless-unlock items open the campaign; the campaign-unlock ones but "gatling" open the
// endless mode, and so does "flak", which is never locked at all. Both exceptions are kept as they
// stand: players know the notices by them.
const char* unlock_notice_mode(std::string_view item) {
    if (endless_unlock(item)) return "ZWOMP-PAIGN";
    if ((campaign_unlock(item) && item != "gatling") || item == "flak") return "ETERNA-ZWOMP";
    // Reached by items in neither unlock list, such as "shotgun", and by "gatling"; callers must
    // test for null before using the text as a name.
    return nullptr;
}

const std::array<ItemPrice, kPricedItems>& price_list() {
    // Built once, on the first call, and kept until the program ends, so the returned reference
    // stays valid. The item views point at string literals, while each field owns its text: "subm"
    // gets "submcost".
    static const std::array<ItemPrice, kPricedItems> list = [] {
        std::array<ItemPrice, kPricedItems> out;
        for (int i = 0; i < kPricedItems; ++i)
            out[static_cast<std::size_t>(i)] = {kPrices[i].item, kPrices[i].dollars, std::string(kPrices[i].item) + "cost"};
        return out;
    }();
    return list;
}

// Counts from 0, so "shotgun" gives 0 and "subm" 1. The -1 must be caught before the result is
// used as an index into price_list.
int price_index(std::string_view item) {
    for (int i = 0; i < kPricedItems; ++i)
        if (kPrices[i].item == item) return i;
    return -1;
}

}  // namespace zw
