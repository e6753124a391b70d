// The exit box at a level's far end. The done test, closing and the move on come with the level
// exit; what the generators and the parking pass need of it stands here.
#include "levels/stage.hpp"
#include "run/changeparent.hpp"

namespace zw {

class goal : public changeparent {
public:
    double ay = 0;  // bobbing offset of the pointer arrow
    void on_create() override {
        sprite_index = sprite_id(eng(), "goal");
        image_speed = 0;
    }
    void fields(rt::FieldSink& f) const override { f.add("ay", ay); }
};
RT_KIND(goal, changeparent);

}  // namespace zw
