#include "players/cats.hpp"

#include "game/by_name.hpp"
#include "game/globals.hpp"
#include "players/catarm.hpp"
#include "players/catbody.hpp"
#include "players/catdie.hpp"
#include "players/catrespawn.hpp"
#include "players/shootfx.hpp"
#include "runtime/input/input.hpp"

namespace zw {

namespace {

const CatKinds kCats[2] = {
    {"voltpug", "vp", &rt::kind_of<voltpug>, &rt::kind_of<voltpugarm>, &rt::kind_of<voltpugdie>,
     &rt::kind_of<voltpugrespawn>, &rt::kind_of<shootfx>, "recovplat", 32, "voltpugtail", 1, rt::rgb(0, 255, 0)},
    {"roadkillcat", "rk", &rt::kind_of<roadkillcat>, &rt::kind_of<roadkillcatarm>, &rt::kind_of<roadkillcatdie>,
     &rt::kind_of<roadkillrespawn>, &rt::kind_of<roadkillcatshootfx>, "roadkillplat", 64, nullptr, 0, rt::rgb(255, 0, 0)},
};

// The first instance of exactly this kind, not of a child. The kind is taken from the engine's own
// registry by the type's name, because test fixtures stand in for the cats in registries of their
// own; once they share the game's registry this is a plain typed lookup.
rt::Instance* first_of_own_kind(const rt::Engine& e, const rt::Kind* type) {
    const rt::Kind* k = e.kinds().find_like(type);
    if (!k) return nullptr;
    rt::Instance* first = nullptr;
    e.each_of(k, [&](rt::Instance& i) {
        if (i.kind() == k && (!first || i.id() < first->id())) first = &i;
    });
    return first;
}

}  // namespace

const CatKinds& cat_kinds(int player) { return kCats[player == 0 ? 0 : 1]; }

rt::Kind* own_kind(const rt::Engine& e, rt::Kind* (*kind)()) {
    return e.kinds().find_like(kind());
}

rt::Instance* cat_body(const rt::Engine& e, int player) { return first_of_own_kind(e, cat_kinds(player).body()); }

rt::Instance* cat_capsule(const rt::Engine& e, int player) {
    return first_of_own_kind(e, cat_kinds(player).respawn());
}

bool cat_present(const rt::Engine& e, int player) {
    const CatKinds& cat = cat_kinds(player);
    return e.first(cat.body()) || e.first(cat.die()) || e.first(cat.respawn());
}

void set_cat_hp(rt::Instance& body, double hp) {
    if (auto* c = dynamic_cast<catbody*>(&body)) c->hp = hp;
}

bool pad_connected(const rt::Engine& e, int player) {
    const double slot = glob().p[static_cast<std::size_t>(player)].cont;
    if (slot < 0) return false;
    return !e.input || e.input->connected(static_cast<int>(slot));
}

}  // namespace zw
