// The coin, particle and music work as the run controller schedules it in a play room of the game.
#include <gtest/gtest.h>

#include "game/by_name.hpp"
#include "run_fixture.hpp"

namespace {

using zw::glob;

TEST(RunControllerEffects, AShopPlaysItsMusicFromTheFirstFrameAndTheFinalBossWaitsForItsIntro) {
    zw_test::Run run({zw_test::play_room("forest1shop"), zw_test::play_room("finalboss", 720, 352)});
    run.start("forest1shop");
    run.run(1);
    EXPECT_TRUE(run.playing("bgshop"));
    // Reading the sound back from the handle in bg shows that the controller holds the shop track
    // itself, not merely that bgshop is playing somewhere.
    EXPECT_EQ(run.mixer.sound_of(run.gc()->bg), run.bank.find("bgshop"));

    run.start("finalboss");
    run.run(2);
    EXPECT_TRUE(run.playing("guybossbgintro"));
    EXPECT_FALSE(run.playing("guybossbg")) << "no cat in play, and the intro still runs";
}

TEST(RunControllerEffects, CoinsFallFromTheSecondFrameOnAndLeaveWithTheView) {
    zw_test::Run run({zw_test::play_room("forest1shop")});
    run.start("forest1shop");
    run.engine->fps_real = 60;
    rt::Instance* c = zw::create_named(*run.engine, "coin", 100, 20);
    // Same height and 500 px further right, so only the horizontal place can explain why this coin
    // leaves and the other stays.
    rt::Instance* gone = zw::create_named(*run.engine, "coin", 600, 20);
    ASSERT_TRUE(c && c->alive() && gone);
    // The ids are taken before any frame runs: one coin is expected to be destroyed, and its
    // pointer must not be read after that.
    const int id = c->id(), gone_id = gone->id();
    run.run(3);  // the first coin pass comes 2 frames after set-up
    c = run.engine->find(id);
    ASSERT_NE(c, nullptr);
    EXPECT_DOUBLE_EQ(c->gravity, 0.6);
    EXPECT_GT(c->y, 20);
    EXPECT_FALSE(run.engine->exists(gone_id));
}

TEST(RunControllerEffects, AtTwentyFourFramesASecondBloodIsGoneOnTheNextFrame) {
    zw_test::Run run({zw_test::play_room("forest1shop")});
    run.start("forest1shop");
    run.run(2);
    run.engine->fps_real = 24;
    for (int i = 0; i < 10; ++i) zw::create_named(*run.engine, "bloodpart", 50 + i, 50);
    // Shows that all ten exist at first, so the later zero comes from the frame in between and not
    // from a failed creation.
    EXPECT_EQ(run.count("bloodpart"), 10);
    run.run(1);
    EXPECT_EQ(run.count("bloodpart"), 0);
}

}  // namespace
