#pragma once
// The box water's twins of the room particles: the same rules, their own look. Being child kinds,
// they are moved by the run controller's particle pass with their twins.
#include "run/particles.hpp"

namespace zw {

class boxwaterfloatparticle : public waterfloatparticle {
public:
    void on_create() override;
};
class boxbaseparticle : public baseparticle {
public:
    void on_create() override;
};
class boxfoamparticle : public foamparticle {
public:
    void on_create() override;
};

}  // namespace zw
