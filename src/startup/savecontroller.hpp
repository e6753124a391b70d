#pragma once
// The one persistent controller, made in the second start-up room and kept until the game ends or
// restarts. It owns the save operation (user event 0), which any object runs when it needs the
// state on disk.
#include "runtime/core/engine.hpp"

namespace zw {

class savecontroller : public rt::Instance {
public:
    static constexpr int kSaveEvent = 0;

    double lastroom = 3;  // the number of the room that ended last

    void on_create() override;
    void on_room_start() override;
    void on_room_end() override;
    void on_user(int n) override;
    void on_game_end() override;
    void on_draw() override {}
    void fields(rt::FieldSink& f) const override;
};

}  // namespace zw
