#pragma once
// A row of spikes along a box cell's wall, turned to point into the cell: a hit to each cat that
// touches it, every frame of contact (the cat's recovery keeps that to one hit in 60 frames).
#include "runtime/core/engine.hpp"

namespace zw {

class spikes : public rt::Instance {
public:
    void on_create() override;
    void on_step() override;
};

}  // namespace zw
