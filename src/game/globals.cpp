/*
 * Declares the game's globals once, in a single list that hands each one's name, address and
 * default to a sink. One sink writes the defaults into a record, for all groups or a chosen one;
 * the other registers the addresses with the engine. Constructors, registration and resets all
 * walk this same list, so names, defaults and order cannot drift apart. The record behind glob()
 * is the shared state, and the lookups at the end turn item and ammo identifiers into its fields.
 */
#include "game/globals.hpp"

#include <optional>
#include <string>
#include <utility>

#include "runtime/core/engine.hpp"

namespace zw {

namespace {

// Where the declaration list hands each global: its group comes first, then every global of the
// group with its external name, its slot and its start-up default.
class GlobalSink {
public:
    virtual ~GlobalSink() = default;
    // The group stays in force for each global declared until the next call, so it has to come
    // before the globals it covers.
    void group(GlobalGroups g) { group_ = g; }
    virtual void real(const std::string& name, double* slot, double def) = 0;
    virtual void text(const std::string& name, std::string* slot, const std::string& def) = 0;
    // A 1-based array of identifiers: `first` in slot 1, "nothing" in the others.
    virtual void slots(const std::string& name, rt::Array<rt::Value>* slot, int size, const char* first) = 0;

protected:
    GlobalGroups group_ = GlobalGroups::connectivity;
};

void fill_slots(rt::Array<rt::Value>& a, int size, const char* first) {
    // Clearing first keeps entries beyond `size` from surviving a reset. For size 6 and "pistol",
    // slot 1 becomes "pistol" and slots 2 to 6 "nothing".
    a.clear();
    a[1] = rt::Value(first);
    for (int i = 2; i <= size; ++i) a[i] = rt::Value("nothing");
}

// Gives every global of the list (or of one group) its start-up default.
class Defaults final : public GlobalSink {
public:
    // Without an argument there is no filter and every group is written.
    explicit Defaults(std::optional<GlobalGroups> only = std::nullopt) : only_(only) {}
    void real(const std::string&, double* slot, double def) override {
        if (wanted()) *slot = def;
    }
    void text(const std::string&, std::string* slot, const std::string& def) override {
        if (wanted()) *slot = def;
    }
    void slots(const std::string&, rt::Array<rt::Value>* slot, int size, const char* first) override {
        if (wanted()) fill_slots(*slot, size, first);
    }

private:
    bool wanted() const { return !only_ || *only_ == group_; }
    std::optional<GlobalGroups> only_;
};

// Registers each global with the engine under its external name, with its default.
class Registrar final : public GlobalSink {
public:
    // The group is ignored here: the whole list is registered whatever group each global belongs
    // to.
    explicit Registrar(rt::Globals& globals) : globals_(globals) {}
    void real(const std::string& name, double* slot, double def) override { globals_.add(name, slot, def); }
    void text(const std::string& name, std::string* slot, const std::string& def) override {
        globals_.add(name, slot, def);
    }
    void slots(const std::string& name, rt::Array<rt::Value>* slot, int size, const char* first) override {
        // The lambda copies `size` and the pointer `first`, not the sink, so it does not depend on
        // this short-lived object. The text behind `first` must outlive it, which the string
        // literals passed by the list do.
        globals_.add(name, slot, [size, first](rt::Array<rt::Value>& a) { fill_slots(a, size, first); });
    }

private:
    rt::Globals& globals_;
};

// Both solo tables start with the same entries, and both co-op tables likewise.
const std::array<const char*, 10> kSoloScores = {
    "AEH: $10.25", "AAA: $9.24", "AGH: $8.23", "ECH: $7.22", "UGH: $6.21",
    "GUC: $6.19",  "CIG: $6.18", "UCC: $6.17", "IGU: $6.16", "CCI: $6.15"};
const std::array<const char*, 10> kCoopScores = {
    "AEH/BUB: $10.25/$5.25", "AAA/BOB: $9.24/$4.24", "AGH/BUB: $8.23/$3.23", "ECH/BAB: $7.22/$2.22",
    "UGH/BAA: $6.21/$1.21",  "GUC/CIG: $6.20/$1.20", "UCC/IGU: $6.19/$1.19", "CCI/GUC: $6.18/$1.18",
    "CIG/UCC: $6.17/$1.17",  "IGU/CCI: $6.16/$1.16"};

// Layout defaults in action order: run, jump, shoot, lockon, switchtarget, amoslcu, amoslcd,
// wpnslcl, wpnslcr.
using LayoutCodes = std::array<double, 9>;
// A code's position names its action, so this layout leaves amoslcu and wpnslcl unbound.
const LayoutCodes kLayoutD = {32775, 32776, 32774, 32773, 32772, -1, 32780, -1, 32779};
const LayoutCodes kLayoutA = {32779, 32774, 32776, 32775, 32773, 32781, 32782, 32783, 32784};
const LayoutCodes kLayoutB = {32775, 32773, 32776, 32774, 32780, 32781, 32782, 32783, 32784};

// Declares the nine bindings of one layout under the letter plus the action name, such as "drun"
// for the run button of `d`.
void layout(GlobalSink& r, const char* letter, Layout& l, const LayoutCodes& codes) {
    std::size_t k = 0;
// Each expansion takes the next code, so the code tables must follow the order and length of
// ZW_LAYOUT_ACTIONS; a tenth action would read past the end of the array.
#define ZW_REG(act) r.real(std::string(letter) + #act, &l.act, codes[k++]);
    ZW_LAYOUT_ACTIONS(ZW_REG)
#undef ZW_REG
}

// The declaration list: every global once, in the order of its group, which is also the order of
// the state dump.
void declare_globals(GameGlobals& g, GlobalSink& r) {
    auto& p = g.p;

    r.group(GlobalGroups::connectivity);
    r.real("internet", &g.internet, 0);

    r.group(GlobalGroups::saved);
    const std::pair<const char*, std::array<std::string, 10>*> tables[] = {
        {"hsc", &g.hsc}, {"h2sc", &g.h2sc}, {"ehsc", &g.ehsc}, {"eh2sc", &g.eh2sc}};
    for (const auto& [prefix, table] : tables) {
        // The digit 2 in "h2sc" and "eh2sc" marks the co-op tables. External names count from 1
        // and the arrays from 0, so "h2sc1" is index 0 of its table.
        const bool coop = std::string(prefix).find('2') != std::string::npos;
        for (std::size_t i = 0; i < 10; ++i)
            r.text(prefix + std::to_string(i + 1), &(*table)[i], coop ? kCoopScores[i] : kSoloScores[i]);
    }
// The macro passes turn each list entry into a flag that starts at 0. The second column of the
// item list is dropped, so pkamp is registered as "biopkamp" and not under its shorter save key.
#define ZW_REG(a) r.real(#a, &g.a, 0);
    ZW_ACHIEVEMENTS(ZW_REG)
#undef ZW_REG
#define ZW_REG(a) r.real("bio" #a, &g.bio##a, 0);
#define ZW_REG2(a, key) r.real("bio" #a, &g.bio##a, 0);
    ZW_ENEMY_BIOS(ZW_REG)
    ZW_ITEM_BIOS(ZW_REG2)
#undef ZW_REG
#undef ZW_REG2
    r.real("hati", &p[0].hat, 0);
    r.real("hatii", &p[1].hat, 0);
    r.real("screenx", &g.screenx, 0);
    r.real("screeny", &g.screeny, 0);
    r.real("screenxs", &g.screenxs, 0);
    r.real("screenys", &g.screenys, 0);
    r.real("mastervol", &g.mastervol, 1);
    r.real("musicvol", &g.musicvol, 1);
    r.real("aimassisti", &p[0].aimassist, 1);
    r.real("aimassistii", &p[1].aimassist, 1);
    r.real("firsttime", &g.firsttime, 1);
    r.real("postscores", &g.postscores, 1);
    // Mode 1 is not the same as no filter: colour_filter() returns "passthrough" for it.
    r.real("acmode", &g.acmode, 1);
    r.text("p1name", &p[0].name, "AAA");
    r.text("p2name", &p[1].name, "AAA");
    r.real("csi", &p[0].cs, 0);
    r.real("csii", &p[1].cs, 0);
    layout(r, "d", g.d, kLayoutD);
    layout(r, "a", g.a, kLayoutA);
    layout(r, "b", g.b, kLayoutB);
    for (int i = 0; i < 2; ++i) {
        // Player 1's names have no suffix and player 2's end in 2, as in "gpxl" and "gpxl2".
        const std::string s = number_suffix(i);
        r.real("gpxl" + s, &p[i].gpxl, 0);
        r.real("gpyl" + s, &p[i].gpyl, 0);
        r.real("gpxr" + s, &p[i].gpxr, 0);
        r.real("gpyr" + s, &p[i].gpyr, 0);
    }

    r.group(GlobalGroups::run_state);
    r.real("killedback", &g.killedback, 0);
    r.real("boughtforest", &g.boughtforest, 0);
    r.real("boughtsewers", &g.boughtsewers, 0);
    r.real("boughthell", &g.boughthell, 0);
    r.real("revives", &g.revives, 0);
    // Font id -1 makes font() return null until the font is built. Resetting this group puts the
    // ids back to -1 without touching the stored fonts, and store_font() then hands out the same
    // id for the same name.
    r.real("font1", &g.font1, -1);
    r.real("font2", &g.font2, -1);
    r.real("shopfont", &g.shopfont, -1);
    r.real("amofont", &g.amofont, -1);
    r.real("levelsurvd", &g.levelsurvd, 0);
    for (int i = 0; i < 2; ++i) {
        // These names use the other suffix style, "livei" and "liveii"; mixing up the two helpers
        // would change the external names.
        const std::string s = roman_suffix(i);
        r.real("live" + s, &p[i].live, 0);
#define ZW_REG(a) r.real(#a + s, &p[i].a, 0);
        ZW_ITEM_FLAGS(ZW_REG)
#undef ZW_REG
    }
    for (int i = 0; i < 2; ++i) {
        const std::string s = number_suffix(i);
#define ZW_REG(a) r.real(#a + s, &p[i].a, 0);
        ZW_AMMO_COUNTS(ZW_REG)
#undef ZW_REG
    }
    r.real("players", &g.players, 1);
    r.real("p1cont", &p[0].cont, -1);
    r.real("p2cont", &p[1].cont, -1);
    // Player 1's states in their given order, with the four movement states among them.
    r.text("movlkey", &g.movlkey, "off");
    r.text("movrkey", &g.movrkey, "off");
    r.text("runkey", &p[0].runkey, "off");
    r.text("jumpkey", &p[0].jumpkey, "off");
    r.text("shootkey", &p[0].shootkey, "off");
    r.text("movukey", &g.movukey, "off");
    r.text("movdkey", &g.movdkey, "off");
    r.text("slcwpnrkey", &p[0].slcwpnrkey, "off");
    r.text("slcamodkey", &p[0].slcamodkey, "off");
    r.text("slcwpnlkey", &p[0].slcwpnlkey, "off");
    r.text("slcamoukey", &p[0].slcamoukey, "off");
    r.text("lockonkey", &p[0].lockonkey, "off");
    r.text("switchtargetkey", &p[0].switchtargetkey, "off");
// Player 2's states come from the macro list but player 1's are written out above, so a state
// added to ZW_KEY_STATES also needs its own line there, or player 1's copy gets no default and no
// registration.
#define ZW_REG(a) r.text(#a "2", &p[1].a, "off");
    ZW_KEY_STATES(ZW_REG)
#undef ZW_REG
    // The gameplay bindings start as the fixed layout.
    for (int i = 0; i < 2; ++i) {
        const std::string s = number_suffix(i);
        // The registration order differs from the layout order, so each binding picks its code by
        // index, and the indices must follow any change to that order. They read the constant
        // table and not `g.d`, so a changed `g.d` does not alter these defaults.
        r.real("gshoot" + s, &p[i].gshoot, kLayoutD[2]);
        r.real("grun" + s, &p[i].grun, kLayoutD[0]);
        r.real("gjump" + s, &p[i].gjump, kLayoutD[1]);
        r.real("gslcwpnr" + s, &p[i].gslcwpnr, kLayoutD[8]);
        r.real("gslcamod" + s, &p[i].gslcamod, kLayoutD[6]);
        r.real("gslcwpnl" + s, &p[i].gslcwpnl, kLayoutD[7]);
        r.real("gslcamou" + s, &p[i].gslcamou, kLayoutD[5]);
        r.real("glockon" + s, &p[i].glockon, kLayoutD[3]);
        r.real("gswitchtarget" + s, &p[i].gswitchtarget, kLayoutD[4]);
    }
    for (int i = 0; i < 2; ++i) {
        const std::string s = number_suffix(i);
        r.slots("wpn" + s, &p[i].wpn, 6, "pistol");
        r.slots("amo" + s, &p[i].amo, 14, "default");
        r.real("money" + s, &p[i].money, 0);
    }
    r.real("gravdir", &g.gravdir, 270);
    r.real("grav", &g.grav, 0.6);
    r.real("p1done", &p[0].done, 0);
    // An absent player counts as done; `players` is 1 whenever this default is given.
    r.real("p2done", &p[1].done, 1);
    r.real("murderstreak", &g.murderstreak, 0);

    // Owned and first set elsewhere; these values only stand until their owners set them.
    r.group(GlobalGroups::set_elsewhere);
    r.real("beatgame", &g.beatgame, 0);
    r.text("world", &g.world, "");
    r.real("nofont", &g.nofont, -1);
    // Only the first entry spells out std::pair: the element type is deduced from it, and the bare
    // braces after it convert to that type.
    for (auto [name, slot] : {std::pair{"murstri", &g.murstri}, {"murstrii", &g.murstrii},
                              {"murstriii", &g.murstriii}, {"timlimi", &g.timlimi},
                              {"timlimii", &g.timlimii}, {"timlimiii", &g.timlimiii}})
        r.text(name, slot, "");
    r.real("smallfont", &g.smallfont, -1);
    r.real("hiscor", &g.hiscor, 0);
    r.real("scor", &g.scor, 0);
}

// Its constructor fills it with the defaults before register_globals() runs. The engine is given
// addresses inside it, so the record must stay in place for as long as the engine uses them.
GameGlobals g_glob;

}  // namespace

// The delegated constructor leaves the numbers uninitialised and the list then fills them. A field
// added to the record but not to the list would hold an indeterminate value.
GameGlobals::GameGlobals() : GameGlobals(UnsetGlobals{}) {
    Defaults defaults;
    declare_globals(*this, defaults);
}

PlayerGlobals::PlayerGlobals(int player) {
    // The unset form is what prevents endless recursion: a full record whose players were built by
    // default would come back to this constructor.
    GameGlobals start(UnsetGlobals{});
    Defaults defaults;
    // The whole list is run to obtain one player, which keeps differing defaults right: `done` is
    // 0 for player 1 and 1 for player 2. Any number other than 0 selects player 2.
    declare_globals(start, defaults);
    *this = std::move(start.p[player == 0 ? 0 : 1]);
}

GameGlobals& glob() { return g_glob; }

void register_globals(rt::Engine& engine) {
    Registrar r(engine.globals);
    // The addresses registered are those of the shared record, so values set through the engine by
    // name and fields read through glob() are the same storage.
    declare_globals(g_glob, r);
}

void reset_globals(GlobalGroups which) {
    Defaults defaults(which);
    // The whole list is walked, but only globals of the chosen group are written: resetting
    // `saved` returns `musicvol` to 1 and leaves `money` alone.
    declare_globals(g_glob, defaults);
}

double* ammo_count(PlayerGlobals& p, std::string_view ammo) {
    // A table is needed because the identifiers are singular and the fields plural, sometimes
    // irregularly, as with "baby" and `babies`. A new counted ammo kind needs a row here as well
    // as an entry in ZW_AMMO_COUNTS.
    static constexpr std::pair<std::string_view, double PlayerGlobals::*> kCounts[] = {
        {"wasp", &PlayerGlobals::wasps},         {"baby", &PlayerGlobals::babies},
        {"lazer", &PlayerGlobals::lazers},       {"chainsaw", &PlayerGlobals::chainsaws},
        {"grenade", &PlayerGlobals::grenades},   {"molotov", &PlayerGlobals::molotovs},
        {"eyeball", &PlayerGlobals::eyeballs},   {"flame", &PlayerGlobals::flames},
        {"snowball", &PlayerGlobals::snowballs}, {"boomerang", &PlayerGlobals::boomerangs},
        {"javelin", &PlayerGlobals::javelins},   {"implosion", &PlayerGlobals::implosions},
        {"gun", &PlayerGlobals::guns},
    };
    // The match is exact, and the result points into the record passed in, so writing through it
    // changes that player's count.
    for (const auto& [id, count] : kCounts)
        if (id == ammo) return &(p.*count);
    return nullptr;
}

double PlayerGlobals::*item_flag(std::string_view item) {
// The list expands to one comparison per power-up, so a new entry in ZW_ITEM_FLAGS is found
// without further work. The result is a pointer to member, leaving the caller to choose the
// player's record it is applied to.
#define ZW_FLAG(a) \
    if (item == #a) return &PlayerGlobals::a;
    ZW_ITEM_FLAGS(ZW_FLAG)
#undef ZW_FLAG
    return nullptr;
}

double GameGlobals::*item_bio(std::string_view item) {
// Only the identifier is compared and the save key is ignored: "pkamp" is found, "amp" gives null.
// This list is wider than the power-ups, so "shotgun" has a bio flag here but no item_flag().
#define ZW_BIO(a, key) \
    if (item == #a) return &GameGlobals::bio##a;
    ZW_ITEM_BIOS(ZW_BIO)
#undef ZW_BIO
    return nullptr;
}

}  // namespace zw
