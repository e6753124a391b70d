// Which kinds an engine knows. An engine indexes its lists by kind number, and a number means a
// different kind (or none) in another registry: a kind the engine does not have must find nothing
// and must never be created, whichever registry it came from.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine_fixture.hpp"
#include "game/by_name.hpp"
#include "kind_fixture.hpp"
#include "runtime/collision/space.hpp"

namespace {

class t_game_thing : public rt::Instance {};
RT_KIND(t_game_thing, rt::Instance);
class t_game_child : public t_game_thing {};
RT_KIND(t_game_child, t_game_thing);
class t_game_other : public rt::Instance {};
RT_KIND(t_game_other, rt::Instance);

class t_stand_in : public rt::Instance {};

// A registry of a few kinds only: the game's kinds have numbers far beyond its lists.
struct SmallRoom {
    SmallRoom() {
        // "t_game_child" here is a stand-in of another class than the game's kind of that name.
        for (const char* k : {"a", "b", "t_game_child"}) zw_test::add_kind<t_stand_in>(reg, k);
        engine = std::make_unique<rt::Engine>(rt_test::rooms({rt_test::room("r")}), reg);
        engine->sprites = &sprites;
        sprites.add("box", 16, 16);
        engine->start();
    }
    rt::KindRegistry reg;
    rt_test::FakeSprites sprites;
    std::unique_ptr<rt::Engine> engine;
};

TEST(KindLookups, AKindOfAnotherRegistryFindsNothingInAnEngine) {
    SmallRoom room;
    rt::Engine& e = *room.engine;
    rt::Instance* a = e.create(room.reg.find("a"), 0, 0);
    a->sprite_index = 0;
    e.space().refresh(*a);
    // Numbers that exist here too: the game kind numbered like "a" must not answer with "a".
    std::vector<rt::Kind*> foreign;
    for (rt::Kind* k : rt::KindRegistry::global().all())
        if (k->number <= 2) foreign.push_back(k);
    foreign.push_back(rt::kind_of<t_game_thing>());
    for (rt::Kind* k : foreign) {
        SCOPED_TRACE(k->name);
        EXPECT_FALSE(e.owns(k));
        EXPECT_EQ(e.count(k), 0);
        EXPECT_EQ(e.first(k), nullptr);
        EXPECT_TRUE(e.instances_of(k).empty());
        EXPECT_EQ(e.space().collision_point(4, 4, k, false, nullptr), nullptr);
        e.space().index_family(k);  // nothing to index, and nothing written out of place
    }
    EXPECT_EQ(e.count<t_game_thing>(), 0);
    e.create(room.reg.find("t_game_child"), 0, 0);
    EXPECT_EQ(e.first<t_game_child>(), nullptr) << "a stand-in of another class is never taken for the type";
    EXPECT_EQ(e.count<t_game_child>(), 0);
    EXPECT_TRUE(e.all<t_game_thing>().empty());
    EXPECT_EQ(e.count(room.reg.find("a")), 1);
    EXPECT_EQ(e.space().collision_point(4, 4, room.reg.find("a"), false, nullptr), a);
}

TEST(KindLookups, MakingAKindTheEngineDoesNotHaveIsAClearError) {
    SmallRoom room;
    rt::Engine& e = *room.engine;
    rt::Instance* a = e.create(room.reg.find("a"), 0, 0);
    try {
        e.create<t_game_thing>(0, 0);
        FAIL() << "a foreign kind was created";
    } catch (const std::logic_error& err) {
        EXPECT_NE(std::string(err.what()).find("t_game_thing"), std::string::npos) << err.what();
    }
    EXPECT_THROW(e.become(*a, rt::kind_of<t_game_thing>()), std::logic_error);
    EXPECT_TRUE(a->alive());
    EXPECT_EQ(e.instance_count(), 1);
    EXPECT_THROW(e.create<t_game_child>(0, 0), std::logic_error) << "not even under the type's name";
}

// Stand-ins beside the game's kinds: by name the stand-in answers, by type the game's kind does.
TEST(KindLookups, ARegistryOnTheGamesKeepsItsKindsAndLetsStandInsShadowTheirNames) {
    rt::KindRegistry reg{rt::KindRegistry::global()};
    rt::Kind* shadow = zw_test::add_kind<t_stand_in>(reg, "t_game_thing");
    rt::Kind* child = zw_test::add_kind<t_stand_in>(reg, "t_stand_child", "t_game_thing");
    rt::Engine e(rt_test::rooms({rt_test::room("r")}), reg);
    e.start();
    EXPECT_EQ(reg.find("t_game_thing"), shadow);
    EXPECT_EQ(reg.find("t_game_child"), rt::kind_of<t_game_child>());
    EXPECT_TRUE(e.owns(rt::kind_of<t_game_thing>()));
    EXPECT_EQ(reg.by_number(rt::kind_of<t_game_thing>()->number), rt::kind_of<t_game_thing>());
    EXPECT_GT(shadow->number, static_cast<int>(rt::KindRegistry::global().all().size()));
    EXPECT_EQ(child->parent, shadow);

    e.create<t_game_child>(0, 0);
    e.create(shadow, 0, 0);
    e.create(child, 0, 0);
    EXPECT_EQ(e.count<t_game_thing>(), 1);  // the game's kind and its child only
    EXPECT_EQ(e.count(shadow), 2);
}

// A kind named by its type is the asking engine's own of that name, in whatever order engines on
// different registries ask, a registry made after another went included.
TEST(KindLookups, AKindNamedByItsTypeIsTheAskingEnginesOwnWhicheverEngineAskedBefore) {
    rt::Engine game(rt_test::rooms({rt_test::room("r")}));
    auto shadowed = std::make_unique<rt::KindRegistry>(rt::KindRegistry::global());
    rt::Kind* shadow = zw_test::add_kind<t_stand_in>(*shadowed, "t_game_thing");
    auto with_shadow = std::make_unique<rt::Engine>(rt_test::rooms({rt_test::room("r")}), *shadowed);
    SmallRoom small;  // has no kind of that name
    const struct {
        const char* who;
        const rt::Engine* e;
        const rt::Kind* thing;
    } kAsks[] = {
        {"the game", &game, rt::kind_of<t_game_thing>()},
        {"a stand-in's engine", with_shadow.get(), shadow},
        {"the game again", &game, rt::kind_of<t_game_thing>()},
        {"an engine without it", small.engine.get(), nullptr},
        {"the stand-in's engine again", with_shadow.get(), shadow},
        {"the stand-in's engine once more", with_shadow.get(), shadow},
    };
    for (const auto& a : kAsks) {
        SCOPED_TRACE(a.who);
        EXPECT_EQ(zw::kind_for<t_game_thing>(*a.e), a.thing);
        EXPECT_EQ(zw::kind_for<t_game_child>(*a.e), a.e->kinds().find_like(rt::kind_of<t_game_child>()));
    }
    // Another registry, likely where the last one was, with a stand-in of its own.
    with_shadow.reset();
    shadowed.reset();
    shadowed = std::make_unique<rt::KindRegistry>(rt::KindRegistry::global());
    rt::Kind* other = zw_test::add_kind<t_stand_in>(*shadowed, "t_game_thing");
    with_shadow = std::make_unique<rt::Engine>(rt_test::rooms({rt_test::room("r")}), *shadowed);
    EXPECT_EQ(zw::kind_for<t_game_thing>(*with_shadow), other);
    EXPECT_EQ(zw::kind_for<t_game_thing>(game), rt::kind_of<t_game_thing>());
}

TEST(KindLookups, AStandInCannotJoinTheFamilyOfAGameKind) {
    rt::KindRegistry reg{rt::KindRegistry::global()};
    zw_test::add_kind<t_stand_in>(reg, "t_stray", "t_game_thing");
    EXPECT_THROW(reg.freeze(), std::logic_error);
}

// Naming a kind by a kind of the game's: the answer is the one by name, whether or not it was
// asked before, and a registry not yet frozen answers as it stands when asked.
TEST(KindLookups, AKindNamedLikeAGameKindIsTheOneOfThatNameEveryTimeItIsAsked) {
    rt::KindRegistry reg{rt::KindRegistry::global()};
    rt::Kind* shadow = zw_test::add_kind<t_stand_in>(reg, "t_game_thing");
    EXPECT_EQ(reg.find_like(rt::kind_of<t_game_child>()), rt::kind_of<t_game_child>()) << "asked before the freeze";
    rt::Kind* late = zw_test::add_kind<t_stand_in>(reg, "t_game_child");
    EXPECT_EQ(reg.find_like(rt::kind_of<t_game_child>()), late) << "a kind added later shadows it from then on";
    reg.freeze();
    rt::KindRegistry other;
    rt::Kind* foreign = zw_test::add_kind<t_stand_in>(other, "t_game_thing");
    zw_test::add_kind<t_stand_in>(other, "t_nowhere");
    other.freeze();
    const struct {
        const char* what;
        const rt::Kind* like;
        const rt::Kind* found;
    } kCases[] = {
        {"a game kind a stand-in shadows", rt::kind_of<t_game_thing>(), shadow},
        {"a game kind shadowed after a lookup", rt::kind_of<t_game_child>(), late},
        {"a game kind no stand-in shadows", rt::kind_of<t_game_other>(), rt::kind_of<t_game_other>()},
        {"a kind of another registry, by its name", foreign, shadow},
        {"a kind of another registry this one lacks", other.find("t_nowhere"), nullptr},
        {"no kind", nullptr, nullptr},
    };
    for (int round = 0; round < 2; ++round)
        for (const auto& c : kCases) {
            SCOPED_TRACE(std::string(c.what) + (round ? ", asked again" : ""));
            EXPECT_EQ(reg.find_like(c.like), c.found);
            if (c.like) {
                EXPECT_EQ(reg.find_like(c.like), reg.find(c.like->name));
            }
        }
    // The game's own registry answers for its kinds with themselves.
    EXPECT_EQ(rt::KindRegistry::global().find_like(rt::kind_of<t_game_thing>()), rt::kind_of<t_game_thing>());
}

}  // namespace
