#pragma once
// The sewers boss's craft, created when `sewersboss` goes live. So far only its kind; its fight
// and its pilot belong with the sewers boss.
#include "runtime/core/engine.hpp"

namespace zw {

class ufoboss : public rt::Instance {
public:
    void on_create() override;  // opens the fight with its title banner
    RT_DRAWS_NOTHING
};

}  // namespace zw
