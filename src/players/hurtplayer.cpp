#include "players/hurtplayer.hpp"

#include "players/catbody.hpp"

namespace zw {

void hurtplayer(rt::Instance& caller, std::string_view body_kind) {
    rt::Engine& e = caller.eng();
    catbody* body = nullptr;
    if (body_kind == "voltpug") body = e.first<voltpug>();
    else if (body_kind == "roadkillcat") body = e.first<roadkillcat>();
    if (body) body->hit(caller.x);
}

}  // namespace zw
