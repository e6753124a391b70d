#include "players/cats.hpp"

#include "game/by_name.hpp"
#include "players/catbody.hpp"

namespace zw {

namespace {

rt::Instance* first_of_own_kind(const rt::Engine& e, const char* name) {
    const rt::Kind* k = kind_named(e, name);
    if (!k) return nullptr;
    for (rt::Instance* i : e.instances_of(k))
        if (i->kind() == k) return i;
    return nullptr;
}

}  // namespace

rt::Instance* cat_body(const rt::Engine& e, int player) { return first_of_own_kind(e, body_kind_of(player)); }

rt::Instance* cat_capsule(const rt::Engine& e, int player) {
    return first_of_own_kind(e, player == 0 ? "voltpugrespawn" : "roadkillrespawn");
}

void set_cat_hp(rt::Instance& body, double hp) {
    if (auto* c = dynamic_cast<catbody*>(&body)) c->hp = hp;
}

}  // namespace zw
