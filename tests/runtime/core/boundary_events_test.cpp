// The room's and the view's edge events, exactly at each edge. An instance's box covers whole
// pixels from its left to its right column, both included; it is outside the room (or the view)
// only when no pixel of it is inside, and on the view's boundary when some pixels are and some
// are not.
#include <gtest/gtest.h>

#include <vector>

#include "engine_fixture.hpp"

namespace {

class t_edger : public rt::Instance {
public:
    int room = 0, view = 0, edge = 0;
    void on_outside_room() override { ++room; }
    void on_outside_view() override { ++view; }
    void on_view_boundary() override { ++edge; }
};
RT_KIND(t_edger, rt::Instance);

TEST(EdgeEvents, OutsideTheRoomOutsideTheViewAndOnItsBoundaryExactlyAtEachEdge) {
    // A 400 x 300 room; the view covers x 100..299 and y 50..149. The box is 16 x 16 from its origin.
    rt::RoomDef def = rt_test::room("r");
    def.width = 400;
    def.height = 300;
    def.view.x = 100;
    def.view.y = 50;
    def.view.w = 200;
    def.view.h = 100;
    rt::Engine e(rt_test::rooms({def}));
    rt_test::FakeSprites sprites;
    const int box = sprites.add("box", 16, 16);
    e.sprites = &sprites;
    e.start();

    struct Case {
        double x, y;
        bool masked;
        bool room, view, edge;  // which events it gets
        const char* what;
    };
    const Case cases[] = {
        {399, 100, true, false, true, false, "left on the room's last column"},
        {400, 100, true, true, true, false, "left equal to the room width"},
        {-15, 100, true, false, true, false, "right on the room's first column"},
        {-16, 100, true, true, true, false, "right at -1"},
        {150, -15, true, false, true, false, "bottom on the room's first row"},
        {150, -16, true, true, true, false, "bottom at -1"},
        {150, 299, true, false, true, false, "top on the room's last row"},
        {150, 300, true, true, true, false, "top equal to the room height"},
        {399, 100, false, false, true, false, "no mask: the origin on the room's last column"},
        {400, 100, false, true, true, false, "no mask: the origin at the room width"},
        {100, 50, true, false, false, false, "inside the view at its top-left corner"},
        {284, 134, true, false, false, false, "inside the view at its bottom-right corner"},
        {99, 60, true, false, false, true, "one column over the view's left edge"},
        {285, 60, true, false, false, true, "one column over the view's right edge"},
        {150, 49, true, false, false, true, "one row over the view's top edge"},
        {150, 135, true, false, false, true, "one row over the view's bottom edge"},
        {84, 60, true, false, true, false, "right just left of the view"},
        {300, 60, true, false, true, false, "left equal to the view's right"},
        {150, 34, true, false, true, false, "bottom just above the view"},
        {150, 150, true, false, true, false, "top equal to the view's bottom"},
        {299, 149, false, false, false, false, "no mask: the origin on the view's last pixel"},
    };
    std::vector<int> ids;
    for (const Case& c : cases) {
        rt::Instance* i = e.create<t_edger>(c.x, c.y);
        if (c.masked) i->sprite_index = box;
        ids.push_back(i->id());
    }
    e.run_frame();
    for (std::size_t k = 0; k < ids.size(); ++k) {
        const Case& c = cases[k];
        SCOPED_TRACE(c.what);
        const auto* i = e.get<t_edger>(ids[k]);
        ASSERT_NE(i, nullptr);
        EXPECT_EQ(i->room, c.room ? 1 : 0) << "outside the room";
        EXPECT_EQ(i->view, c.view ? 1 : 0) << "outside the view";
        EXPECT_EQ(i->edge, c.edge ? 1 : 0) << "on the view's boundary";
    }
}

}  // namespace
