// The entry box: hidden until the level goes live, then it drops the cats in. Its fall and landing
// come with the level entry; here it takes its place and puts the camera on itself.
#include "levels/stage.hpp"
#include "view/guicontrol.hpp"

namespace zw {

class boxintro : public rt::Instance {
public:
    double fire = rt::kNoone;  // the burning patch of its trail
    double ang = 0;            // where the GO marker's arrow will point
    void on_create() override {
        sprite_index = sprite_id(eng(), "boxintro");
        visible = false;
        y -= 16;
        if (auto* cam = eng().first<guicontrol>()) {
            cam->x = x - 180;
            cam->y = y;
        }
        ang = 0;
    }
    void fields(rt::FieldSink& f) const override {
        f.add("fire", fire);
        f.add("ang", ang);
    }
};
RT_KIND(boxintro, rt::Instance);

}  // namespace zw
