/*
 * Picks the text for the game-over ticker. choose_tip() draws a candidate from the general list
 * and one from the list of the mode played, tosses between them, then lets garbled_tip() overrule
 * the result by room name. gameovercontrol calls it once, on creation, and turns the text to
 * capitals when it draws, so the tips can be written in mixed case here. The texts are
 * compile-time constants, and only the chosen one is copied into a string.
 */
#include "screens/gameover_tips.hpp"

#include "runtime/core/random.hpp"
#include "runtime/core/text.hpp"

namespace zw {

namespace {

// Every tip is drawn in capitals in the shop font, which has letters, digits and $.!?,-%:=+/@*
// only: no apostrophes, brackets or quotes, and never a "#", which would break the line.
constexpr TipList kGeneral = {
    "The pause menu has the settings: volumes, the picture and the colours can all be changed mid-run.",
    "In the encyclopedia ROF is the rate of fire in frames per shot, and SPD the speed in pixels per frame.",
    "Hats do nothing at all. They are only for fun, and for looking good while you lose.",
    "Hold the lock-on button to keep your aim on an enemy while you run the other way.",
    "Some ammo ignores gravity and range: it flies on until it finds something to hit.",
    "Thin walls do not stop every shot. Try shooting through them.",
    "Kill an enemy once to unlock its bio in the encyclopedia.",
    "Buy an item once to unlock its bio in the encyclopedia.",
    "Items work together. Carry a few at once and see what they do to each other.",
    "New to all this? HOW TO ZWOMP teaches you every control in a few minutes.",
    "A solo run starts with 3 lives. In co-op each cat starts with 2.",
    "Play both ZWOMP-PAIGN and ETERNA-ZWOMP: some items are only unlocked in the other mode.",
    "Rest your eyes now and then. The End of the Universe will wait for you.",
    "Cats always land on their feet. Sadly, that is not always enough.",
    "This tip is not very useful.",
    "Losing is a great way to see this screen again.",
};

// A list must fill all kTipsPerList places. One entry too many does not compile, but one too few
// does: the array pads itself with empty views, and choose_tip() could then draw a blank tip.
// Adding a tip therefore means raising the constant and extending all three lists.
constexpr TipList kCampaign = {
    "Some items in the ZWOMP-PAIGN shops stay locked until you buy them once in ETERNA-ZWOMP.",
    "A locked item and its bio open up after its first purchase in the ETERNA-ZWOMP box shop.",
    "The bar at the top of the screen shows how much health a boss has left.",
    "A boss bar that does not move means your shots are not hurting it. Find another way in.",
    "Enemies are worth more coins the further you get into the ZWOMP-PAIGN.",
    "Later zones pay better: save your money for their shops.",
    "The End of the Universe stands still during boss fights, so take your time.",
    "The End of the Universe does not always move at the same speed. Keep an eye on it.",
    "Lava kills at once, however much health you have left.",
    "Fire kills at once too. Do not try to jump through it.",
    "Mines drift in the sewer water. Shoot them before they reach you.",
    "You float in sewage. Use it to get up to places you could not reach.",
    "Win the ZWOMP-PAIGN and your final score is multiplied by the lives you have left.",
    "Stuns do not work on bosses.",
    "Every boss is a lock-on puzzle: find the part that takes damage and lock on to it.",
    "A boss that shrugs off your shots has a weak spot somewhere. Lock on and look for it.",
};

// Serves every mode other than campaign, as choose_tip() tests for that one alone.
constexpr TipList kEndless = {
    "Some items in the box shop stay locked until you buy them once in a ZWOMP-PAIGN shop.",
    "The wings of the time-limit display show the rewards you still win by finishing in time.",
    "Finish a box level before a time limit runs out to keep the reward on its wing.",
    "Each row of the box shop is stocked from a list of its own.",
    "The further you get, the better the odds of meeting the tougher enemies.",
    "In ETERNA-ZWOMP The End of the Universe takes all your lives at once.",
    "Spike traps snap at whoever stands over them. Keep moving.",
    "The particles drifting through a room show which way its gravity pulls.",
    "Shoot the balloons: they carry something for you.",
    "Mini boxes explode in one of four patterns. Learn them and stand where they miss.",
    "The map shows the rooms of the box you have already seen.",
    "Listen for the lock sound: it tells you that something is locked.",
    "Chests hold coins. Shoot them open.",
    "Every box level is bigger than the one before it.",
    "Murder streaks win rewards too: each target reached hands you an item.",
    "Gravity changes from room to room in a box. Falling up is normal here.",
};

// Has no space at its end, so the copies run together into one unbroken word: 15 characters 68
// times make 1020. The ticker moves one unit a frame, so a long text also takes long to pass.
constexpr std::string_view kLoveYou = "VOLTPUGLOVESYOU";
constexpr int kLoveYouTimes = 68;
// Used once, unrepeated. It keeps to the characters the shop font has, as any change to it must.
constexpr std::string_view kBrokenLine = "V0LTPUG.EXE HAS ST0PPED-R3SP0NDING?!:=/%K1LL*@CAT$4-N0P3,T00+LATE.ERR";
// The two literals join into one string. The space at the very end parts each copy from the next
// when garbled_tip() repeats it.
constexpr std::string_view kComingApart =
    "VOOOOLLLLTTTPUUUUUUG... WH3R3 AR3 Y0U? TH3 3ND 0F TH3 UN1V3RS3 1S N0T TH3 3ND. PL3AS3 R3TURN T0 TH3 "
    "T1TL3. VVVOOOLTPPPUUUG L0V3S Y- Y- Y0U/// ";
constexpr int kComingApartTimes = 20;

}  // namespace

// The lists live as long as the program, so the references handed out here stay valid.
const TipList& general_tips() { return kGeneral; }
const TipList& campaign_tips() { return kCampaign; }
const TipList& endless_tips() { return kEndless; }

// Room names are compared exactly, case included, so renaming one of these rooms means changing it
// here too. An empty result tells choose_tip() to keep the ordinary tip; gameovercontrol passes an
// empty name when it cannot tell the room, which ends there as well.
std::string garbled_tip(std::string_view lost_room) {
    if (lost_room == "city1") return rt::string_repeat(kLoveYou, kLoveYouTimes);
    if (lost_room == "cityboss") return std::string(kBrokenLine);
    if (lost_room == "finalboss") return rt::string_repeat(kComingApart, kComingApartTimes);
    return "";
}

std::string choose_tip(rt::Random& random, ScoreMode mode, std::string_view lost_room) {
    const TipList& own = mode == ScoreMode::campaign ? kCampaign : kEndless;
    // Draws count from 1 and the array from 0, so a draw of 1 takes entry 0 and a draw of 16 entry
    // 15. Keeping the two draws in separate statements fixes their order; as arguments of one call
    // they could run either way round, and the same seed could give other tips.
    const std::string_view general = kGeneral[static_cast<std::size_t>(random.irandom_range(1, kTipsPerList) - 1)];
    const std::string_view special = own[static_cast<std::size_t>(random.irandom_range(1, kTipsPerList) - 1)];
    // Both candidates are already drawn, so the toss only chooses between them: 1 takes the
    // general tip, 2 the mode's own.
    std::string tip(random.irandom_range(1, 2) == 1 ? general : special);
    // Stands after the draws on purpose. Returning early for these rooms would skip them and shift
    // every later number from the same source, such as those behind the flicker in
    // gameovercontrol::on_draw(). The mode plays no part: the room name alone decides.
    if (std::string garbled = garbled_tip(lost_room); !garbled.empty()) tip = std::move(garbled);
    return tip;
}

}  // namespace zw
