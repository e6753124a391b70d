#pragma once
// The tear that toasters and toasts cry: it flies on through the cat it hurts and ends in a block
// or outside the view. Its flight (the slowing shot rule) and its hits are its block in the
// behaviour pass, so until the level is live it flies straight and unslowed.
#include "runtime/core/engine.hpp"

namespace zw {

struct EnemyPass;

class tear : public rt::Instance {
public:
    double dam = 1;

    // Its block in the behaviour pass.
    static void block(EnemyPass& pass, rt::Instance& self);
    void on_create() override;
    void on_outside_view() override { destroy(); }
    void on_draw() override;
    void fields(rt::FieldSink& f) const override { f.add("dam", dam); }
};

}  // namespace zw
