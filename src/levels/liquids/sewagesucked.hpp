#pragma once
// A swirl left where the vortex swallows liquid: it breaks into droplets as it is made, then turns
// and throbs until it leaves the view.
#include "runtime/core/engine.hpp"

namespace zw {

class sewagesucked : public rt::Instance {
public:
    void on_create() override;
    void on_step() override;
    void on_outside_view() override { destroy(); }
    RT_DRAWS_NOTHING  // drawn by the liquids' layer of the camera's world draw pass

protected:
    virtual const char* look() const { return "sewagesucked"; }
    virtual rt::Kind* droplet() const;
};

class watersucked : public sewagesucked {
protected:
    const char* look() const override { return "watersucked"; }
    rt::Kind* droplet() const override;
};

}  // namespace zw
