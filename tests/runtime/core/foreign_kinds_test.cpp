// An engine built on a registry of its own (as test fixtures build them) asked about a type whose
// kind lives in the game's registry: the question goes to its own kind of that name, or finds none.
#include <gtest/gtest.h>

#include "engine_fixture.hpp"
#include "kind_fixture.hpp"

namespace {

class t_asked : public rt::Instance {};
RT_KIND(t_asked, rt::Instance);
class t_never_here : public rt::Instance {};
RT_KIND(t_never_here, rt::Instance);
class t_filler : public rt::Instance {};

TEST(ForeignKinds, ATypesLookupsInAnEngineOfAnotherRegistryFindItsOwnKindOfThatNameOrNothing) {
    rt::KindRegistry reg;
    zw_test::add_kind<t_asked>(reg, "t_asked");
    zw_test::add_kind<t_filler>(reg, "t_filler");
    reg.freeze();
    rt::Engine e(rt_test::rooms({rt_test::room("r")}), reg);
    e.start(0);
    rt::Instance* made = e.create(reg.find("t_asked"), 4, 5);
    e.create(reg.find("t_filler"), 0, 0);

    EXPECT_EQ(e.first<t_asked>(), made);
    EXPECT_EQ(e.count<t_asked>(), 1);
    EXPECT_EQ(e.all<t_asked>().size(), 1u);
    // A kind this engine does not have: no instances, and no reach into another registry's lists.
    EXPECT_EQ(e.first<t_never_here>(), nullptr);
    EXPECT_EQ(e.count<t_never_here>(), 0);
    EXPECT_TRUE(e.all<t_never_here>().empty());
    EXPECT_FALSE(e.exists<t_never_here>());
}

}  // namespace
