#pragma once
// The End of the Universe: the wall that chases the cats and destroys what it reaches. Others read
// only its position; its chase, drag and drawing come with its own work.
#include "runtime/core/engine.hpp"

namespace zw {

class vortex : public rt::Instance {
public:
    double blur_amount = 0.2;
    double bright_amount = 1.5;
    void on_create() override;
    void fields(rt::FieldSink& f) const override {
        f.add("blur_amount", blur_amount);
        f.add("bright_amount", bright_amount);
    }
};

}  // namespace zw
