#include "enemies/enemyparent.hpp"

#include <gtest/gtest.h>

#include "game/by_name.hpp"
#include "levels/level_fixture.hpp"

namespace {

TEST(EnemyContract, AHitClearsOneFrameAfterItsAlarmAndAStunEndsOnItsOwn) {
    zw_test::Level l("forest1", 1);
    rt::Engine& e = l.e();
    for (const char* kind : {"toaster", "slime", "zombi", "squidonfire", "gunsquid", "machinegunwithlegs", "redbarrel"}) {
        SCOPED_TRACE(kind);
        auto* en = static_cast<zw::enemyparent*>(zw::create_named(e, kind, 2000, 40));
        ASSERT_NE(en, nullptr);
        ASSERT_TRUE(en->is(rt::kind_of<zw::enemyparent>()));
        EXPECT_GT(en->hp, 0);
        EXPECT_EQ(en->dam + en->hurt + en->stunned + en->stunner + en->lockontime, 0);
        // A projectile's hit, a stun and a lock-on, as their owners write them.
        en->dam = 25;
        en->hurt = 1;
        en->alarm[zw::enemyparent::kHitAlarm] = 1;
        en->stunned = 1;
        en->stunner = 123;
        en->alarm[zw::enemyparent::kStunAlarm] = 3;
        en->lockontime = 720;
        e.run_frame();
        EXPECT_EQ(en->hurt, 0);
        EXPECT_EQ(en->dam, 0);
        EXPECT_EQ(en->stunned, 1);
        e.run_frame();
        e.run_frame();
        EXPECT_EQ(en->stunned, 0);
        EXPECT_EQ(en->stunner, 0);
        EXPECT_EQ(en->lockontime, 717);
        en->destroy();
    }
}

}  // namespace
