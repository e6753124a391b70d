/*
 * Finds which of the two players has the named body kind and passes the caller's x to that body's
 * hit().
 */
#include "players/hurtplayer.hpp"

#include "players/catbody.hpp"
#include "players/cats.hpp"

namespace zw {

void hurtplayer(rt::Instance& caller, std::string_view body_kind) {
    rt::Engine& e = caller.eng();
    for (int player = 0; player < 2; ++player)
        if (body_kind == cat_kinds(player).name)
            if (auto* body = dynamic_cast<catbody*>(e.first(cat_kinds(player).body()))) body->hit(caller.x);
}

}  // namespace zw
