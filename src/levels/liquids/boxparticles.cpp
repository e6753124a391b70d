#include "levels/liquids/boxparticles.hpp"

#include "game/by_name.hpp"

namespace zw {

// Each twin's set-up is its twin's with the box look laid on afterwards.
void boxwaterfloatparticle::on_create() {
    waterfloatparticle::on_create();
    sprite_index = sprite_id(eng(), "boxwaterfloatparticle");
}

void boxbaseparticle::on_create() {
    baseparticle::on_create();
    sprite_index = sprite_id(eng(), "boxbaseparticle");
}

void boxfoamparticle::on_create() {
    foamparticle::on_create();
    sprite_index = sprite_id(eng(), "boxfoamparticle");
}

RT_KIND(boxwaterfloatparticle, waterfloatparticle);
RT_KIND(boxbaseparticle, baseparticle);
RT_KIND(boxfoamparticle, foamparticle);

}  // namespace zw
