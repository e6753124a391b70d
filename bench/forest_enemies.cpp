// Cost of a whole frame (logic, drawing and composition with the software renderer) in the second
// forest level in co-op with the view widened by the two cats standing apart, while 60 awake forest
// enemies fire on them: gun squids, machine guns, toasters, burning squids, zombis, slimes, and
// toasts kept in the air, where each one asks every block of the room about its drift each frame.
// Reported as the mean and the worst frame, against the 4 ms target.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "bench_support.hpp"
#include "enemies/enemyparent.hpp"
#include "enemies/forest/toast.hpp"
#include "game/by_name.hpp"
#include "players/catbody.hpp"
#include "players/cats.hpp"
#include "view/guicontrol.hpp"

int main() {
    bench::Game g(800, 450, "forest2", 2);
    rt::Engine& e = g.e;
    zw::guicontrol* cam = e.first<zw::guicontrol>();
    // Without pads nobody brings the cats out of the entry box: they are put in the level.
    if (!zw::cat_body(e, 0)) e.create<zw::voltpug>(e.view.x + 180, 40);
    if (!zw::cat_body(e, 1)) e.create<zw::roadkillcat>(e.view.x + 200, 40);
    for (int i = 0; i < 60; ++i) e.run_frame();
    rt::Instance* one = zw::cat_body(e, 0);
    if (!cam || !one || !zw::cat_body(e, 1)) {
        std::printf("forest enemies: no %s in forest2\n", !cam ? "camera" : "pair of cats");
        return 1;
    }
    // The cats stand 300 px apart on their floor: the view widens to hold both.
    const double cx = one->x, cy = one->y;
    auto pin_cats = [&] {
        for (int p = 0; p < 2; ++p)
            if (rt::Instance* b = zw::cat_body(e, p)) {
                b->x = cx + p * 300;
                b->y = cy;
                b->set_speed(0);
                static_cast<zw::catbody*>(b)->hp = 2;
            }
    };
    pin_cats();
    for (int i = 0; i < 30; ++i) {
        pin_cats();
        e.run_frame();
    }

    const char* kinds[] = {"gunsquid", "machinegunwithlegs", "toaster", "toast", "squidonfire", "zombi", "slime", "toast"};
    std::vector<int> ids;
    auto place = [&] {
        const rt::View v = e.view;
        for (int k = 0; k < 60; ++k) {
            const double x = v.x + 16 + (k % 20) * (v.w - 32) / 20, y = v.y + 20 + (k / 20) * 40;
            if (auto* en = dynamic_cast<zw::enemyparent*>(zw::create_named(e, kinds[k % 8], x, y))) {
                en->hp = 1e9;
                ids.push_back(en->id());
            }
        }
    };
    place();
    const rt::Kind* toast = rt::kind_of<zw::toast>();
    bench::Timing frame;
    int in_air = 0, awake = 0;
    for (int f = 0; f < 300; ++f) {
        pin_cats();
        // The toasts that came down are thrown up again.
        for (rt::Instance* t : e.instances_of(toast))
            if (t->alive() && t->active() && t->vspeed() == 0) t->set_vspeed(-8);
        if (f % 100 == 99) {  // those that walked off are made again in view
            for (int id : ids)
                if (rt::Instance* i = e.find(id)) e.destroy(*i);
            ids.clear();
            place();
        }
        auto t0 = bench::Clock::now();
        e.run_frame();
        frame.add(t0);
        int air = 0;
        for (rt::Instance* t : e.instances_of(toast)) air += t->alive() && t->vspeed() != 0;
        in_air = std::max(in_air, air);
        awake = std::max(awake, e.count(zw::kind_for<zw::enemyparent>(e)));
    }
    std::printf("forest2 co-op, view %.0f x %.0f, %d awake enemies firing, up to %d toasts in the air: whole frame "
                "mean %.2f ms, worst %.2f ms (target 4 ms)\n",
                e.view.w, e.view.h, awake, in_air, frame.mean(), frame.worst);
    return 0;
}
