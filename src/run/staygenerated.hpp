#pragma once
// A marker the generators lay where what they built must stay active wherever the view is: no
// instance whose origin lies on one is parked.
#include "runtime/core/engine.hpp"

namespace zw {

class staygenerated : public rt::Instance {
public:
    void on_create() override;
    RT_DRAWS_NOTHING
};

}  // namespace zw
