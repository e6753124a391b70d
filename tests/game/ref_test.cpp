/*
 * Follows one smoke instance through references of three kinds: untyped, its own kind and an
 * unrelated kind. Each is resolved through the engine, and what it finds is checked while the
 * instance lives and after it is destroyed.
 */
#include <gtest/gtest.h>

#include "game/ref.hpp"
#include "game_fixture.hpp"
#include "run/cosmetic.hpp"
#include "run/fadeout.hpp"

namespace {

using zw::Ref;

TEST(InstanceRefs, ARefFindsItsInstanceOnlyWhileItLivesAndOnlyAsItsOwnKind) {
    zw_test::Game game;
    game.start("title");
    rt::Engine& e = *game.engine;
    rt::Instance* smoke = e.create<zw::smokeparticle>(10, 10);
    const Ref<> any = Ref<>::to(smoke);
    const Ref<zw::smokeparticle> typed = Ref<zw::smokeparticle>::to(smoke);
    const Ref<zw::fadeout> wrong_kind = Ref<zw::fadeout>::to(smoke);
    EXPECT_EQ(any.get(e), smoke);
    EXPECT_EQ(typed.get(e), smoke);
    EXPECT_EQ(wrong_kind.get(e), nullptr) << "a ref of another kind finds nothing";
    EXPECT_TRUE(any == smoke->id());

    // From here on `smoke` is never dereferenced: the refs are asked through the engine, first
    // before a frame has run.
    smoke->destroy();
    EXPECT_EQ(any.get(e), nullptr) << "gone at once, before its memory is freed";
    game.run(1);
    EXPECT_EQ(typed.get(e), nullptr);

    // No instance at all is one value, and it finds nothing.
    Ref<> none;
    EXPECT_TRUE(none.none());
    EXPECT_EQ(none.id(), rt::kNoone);
    EXPECT_EQ(none.get(e), nullptr);
    EXPECT_TRUE(Ref<>::to(nullptr).none());
}

}  // namespace
