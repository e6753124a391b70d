/*
 * Checks that instance fields and globals can be shown, read and set by name, with new values
 * given as text. A kind lists its own fields in `fields()`, and the dump, the reader, the setter
 * and the check made without an instance all go by that list. Setters and checks return an empty
 * string on success and the reason otherwise. The instance tests share a started engine with two
 * sprites; the globals test needs no engine.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "engine_fixture.hpp"
#include "runtime/core/fields.hpp"

namespace {

// A kind showing a field of every type a kind can show, one worked out for the dump and one held
// in a local copy: the two a setter must refuse, since writing them would change nothing.
class t_fieldful : public rt::Instance {
public:
    double hp = 100;
    int lives = 3;
    bool angry = false;
    std::string weapon = "pistol";
    // Elements are numbered from 1, and a Value holds a text or a number, so a set may change an
    // element's type.
    rt::Array<rt::Value> items{rt::Value("nothing"), rt::Value(0.0)};
    rt::Array<double> scores{1, 2, 3};
    int set_in_create = 0;
    void on_create() override { set_in_create = 5; }
    // Apart from the built-in fields, a name that is not added here is unknown to the setter and
    // the reader. Members are passed directly, so that a set can reach the instance.
    void fields(rt::FieldSink& f) const override {
        f.add("hp", hp);
        f.add("lives", lives);
        f.add("angry", angry);
        f.add("weapon", weapon);
        f.add("items", items);
        f.add("scores", scores);
        f.add("set_in_create", set_in_create);
        // A temporary with no storage in the instance: with hp at 21 it reads 42, but setting it
        // is refused.
        f.add("double_hp", hp * 2);
        // The copy dies when this method returns, so its address must not be used later, and
        // writing to it would leave `scores` unchanged.
        rt::Array<double> copy = scores;
        f.add("scores_copy", copy);
    }
};
RT_KIND(t_fieldful, rt::Instance);

// Stands in for a parked instance and overrides no `fields()`, so its dump has to get the built-in
// fields without the kind's help.
class t_fieldholder : public rt::Placeholder {};
RT_KIND(t_fieldholder, rt::Instance);

struct FieldRoom : ::testing::Test {
    rt::Engine e{rt_test::rooms({rt_test::room("r")})};
    rt_test::FakeSprites sprites;
    void SetUp() override {
        sprites.add("spr_a", 8, 8);
        sprites.add("spr_b", 16, 16, 4);
        e.sprites = &sprites;
        e.start();
    }
};

TEST_F(FieldRoom, TheDumpShowsEveryBuiltInFieldOfEveryInstanceBesideTheKindsOwn) {
    auto* a = e.create<t_fieldful>(10, 20);
    a->sprite_index = sprites.find("spr_b");
    a->set_speed(3);
    a->set_direction(90);
    a->alarm[4] = 7;
    auto* b = e.create<t_fieldful>(0, 0);
    e.park(*b, rt::kind_of<t_fieldholder>());
    const nlohmann::json d = e.dump_state();
    // A parked instance and its placeholder make one entry, so the count is two and not three.
    ASSERT_EQ(d["instances"].size(), 2u);
    for (const auto& inst : d["instances"])
        for (std::string_view name : rt::builtin_field_names())
            EXPECT_TRUE(inst.contains(std::string(name))) << name << " in " << inst["kind"];
    const auto& ja = d["instances"][0];
    EXPECT_EQ(ja["sprite_index"], "spr_b") << "sprites by name";
    EXPECT_DOUBLE_EQ(ja["speed"].get<double>(), 3);
    EXPECT_NEAR(ja["vspeed"].get<double>(), -3, 1e-9) << "up is negative y";
    ASSERT_EQ(ja["alarm"].size(), 12u);
    EXPECT_EQ(ja["alarm"][4], 7);
    EXPECT_EQ(ja["alarm"][0], -1) << "an alarm that is off";
    EXPECT_EQ(ja["parked"], 0);
    EXPECT_EQ(ja["weapon"], "pistol");
    EXPECT_EQ(ja["items"], nlohmann::json::parse(R"(["nothing", 0.0])"));
    EXPECT_EQ(ja["angry"], 0);
    const auto& jb = d["instances"][1];
    EXPECT_EQ(jb["kind"], "t_fieldholder");
    EXPECT_EQ(jb["parked"], 1) << "a placeholder holding a parked instance";
    EXPECT_EQ(jb["sprite_index"], "") << "no sprite";
    // Keys come in one stable order, so that two dumps compare with diff.
    EXPECT_EQ(d.dump(1), e.dump_state().dump(1));
}

TEST_F(FieldRoom, FieldsAreSetFromTextByTheirTypeOrRefusedWithTheReason) {
    struct Case {
        const char* name;
        std::optional<int> index;
        const char* value;
        const char* refusal;  // "" when the set succeeds
        const char* reads;    // the field's dump afterwards, as JSON
    };
    // JSON numbers compare by value, so an int dumped as 7 equals the 7.0 given here. `0x10` and
    // `nan` are refused although C's strtod takes both. The numbering differs by field: `scores`
    // accepts elements 1 to 3 and refuses 0 and 4, while alarms run from 0 to 11.
    const Case cases[] = {
        {"hp", {}, "12.5", "", "12.5"},
        {"lives", {}, "7", "", "7.0"},
        {"angry", {}, "1", "", "1.0"},
        {"weapon", {}, "shotgun", "", "\"shotgun\""},
        {"weapon", {}, "42", "", "\"42\""},  // a number for a text stays the text
        {"items", 1, "flak", "", "[\"flak\", 0.0]"},
        {"items", 2, "5", "", "[\"nothing\", 5.0]"},
        {"items", 2, "cocaine", "", "[\"nothing\", \"cocaine\"]"},
        {"scores", 3, "9", "", "[1.0, 2.0, 9.0]"},
        {"x", {}, "-4", "", "-4.0"},
        {"visible", {}, "0", "", "0.0"},
        {"image_alpha", {}, "0.25", "", "0.25"},
        {"sprite_index", {}, "spr_a", "", "\"spr_a\""},
        {"sprite_index", {}, "", "", "\"\""},
        {"hp", {}, "lots", "hp is a number, not 'lots'", nullptr},
        {"hp", {}, "0x10", "is a number", nullptr},
        {"hp", {}, "nan", "is a number", nullptr},
        {"hp", 1, "3", "hp is not an array", nullptr},
        {"scores", {}, "3", "name an element", nullptr},
        {"scores", 4, "3", "scores has 3 elements, no element 4", nullptr},
        {"scores", 0, "3", "no element 0", nullptr},
        {"scores", 1, "x", "is a number", nullptr},
        {"nosuch", {}, "1", "no field 'nosuch'", nullptr},
        {"double_hp", {}, "1", "cannot be set", nullptr},
        {"scores_copy", 1, "1", "cannot be set", nullptr},
        {"sprite_index", {}, "spr_z", "no sprite named 'spr_z'", nullptr},
        {"alarm", 12, "1", "alarms are numbered 0 to 11", nullptr},
        {"alarm", {}, "1", "alarms are numbered", nullptr},
        {"parked", {}, "1", "shown, not set", nullptr},
    };
    for (const Case& c : cases) {
        // A new instance per case keeps the rows independent: element 1 is "nothing" again in the
        // row after "flak" was stored there.
        auto* inst = e.create<t_fieldful>(0, 0);
        const std::string why = rt::set_field(*inst, {c.name, c.index, c.value}, &sprites);
        const std::string label = std::string(c.name) + (c.index ? "[" + std::to_string(*c.index) + "]" : "") + "=" + c.value;
        // A refusal is matched as a part of the message, so a row may give just its telling words.
        // Refused rows leave `reads` null, which must not reach the JSON parser below.
        if (*c.refusal) {
            EXPECT_NE(why.find(c.refusal), std::string::npos) << label << ": " << why;
        } else {
            EXPECT_EQ(why, "") << label;
            nlohmann::json j;
            // Reading back through the dump tests the stored value and not just the setter's
            // answer; the catalogue turns a sprite number into its name.
            rt::dump_fields(*inst, &sprites, j);
            EXPECT_EQ(j[c.name], nlohmann::json::parse(c.reads)) << label;
        }
        inst->destroy();
    }
}

TEST_F(FieldRoom, MotionAndAlarmsSetByNameActAsTheGameSetsThem) {
    auto* inst = e.create<t_fieldful>(0, 0);
    ASSERT_EQ(rt::set_field(*inst, {"hspeed", {}, "4"}, &sprites), "");
    EXPECT_DOUBLE_EQ(inst->speed(), 4) << "speed follows hspeed";
    ASSERT_EQ(rt::set_field(*inst, {"direction", {}, "180"}, &sprites), "");
    EXPECT_NEAR(inst->hspeed(), -4, 1e-9) << "turning keeps the speed";
    ASSERT_EQ(rt::set_field(*inst, {"alarm", 0, "2"}, &sprites), "");
    // One frame puts both settings to work: x goes from 0 to -4 and the alarm from 2 to 1.
    e.run_frame();
    EXPECT_EQ(inst->alarm[0], 1);
    EXPECT_EQ(inst->x, -4) << "the motion set by name moved it";
    EXPECT_EQ(rt::read_field(*inst, "hspeed")->real(), -4);
    EXPECT_EQ(rt::read_field(*inst, "weapon")->text(), "pistol");
}

TEST_F(FieldRoom, AFieldWorkedOutForTheDumpReadsAsTheDumpShowsIt) {
    auto* inst = e.create<t_fieldful>(0, 0);
    inst->hp = 21;
    // Worked out while the kind lists its fields; read as it was then, never from a spent copy.
    EXPECT_EQ(rt::read_field(*inst, "double_hp")->real(), 42);
    EXPECT_EQ(rt::read_field(*inst, "lives")->real(), 3);
    // The result is empty when there is no single value to give, so a caller must test it before
    // using `->`.
    EXPECT_FALSE(rt::read_field(*inst, "scores_copy")) << "arrays read as nothing";
    EXPECT_FALSE(rt::read_field(*inst, "no_such_field"));
}

TEST_F(FieldRoom, NamesAreCheckedOnAKindWithoutItsInstances) {
    const rt::Kind& k = *rt::kind_of<t_fieldful>();
    EXPECT_EQ(rt::check_field(k, {"hp", {}, "1"}, &sprites), "");
    // A probe has not run its create event, so its arrays may still be short: no bounds yet.
    EXPECT_EQ(rt::check_field(k, {"scores", 40, "1"}, &sprites), "");
    // Type and settability are still judged here; leaving out the bounds does not loosen the other
    // rules.
    EXPECT_NE(rt::check_field(k, {"hp", {}, "x"}, &sprites), "");
    EXPECT_NE(rt::check_field(k, {"double_hp", {}, "1"}, &sprites), "");
    EXPECT_NE(rt::check_field(k, {"nope", {}, "1"}, &sprites), "");
    EXPECT_EQ(e.instance_count(), 0) << "checking makes no instance";
}

TEST(GlobalsByText, SetAndCheckedByTheGlobalsType) {
    rt::Globals g;
    double money = 0;
    std::string name;
    rt::Array<rt::Value> wpn;
    rt::Array<double> amo;
    g.add("money", &money, 10);
    g.add("p1name", &name, "AAA");
    // The initializer fills elements 1 and 2, which fixes the bounds: below, element 2 can be set
    // and element 3 is refused.
    g.add("wpn", &wpn, [](rt::Array<rt::Value>& a) { a[1] = "pistol"; a[2] = "nothing"; });
    g.add("amo", &amo, [](rt::Array<double>& a) { a[1] = 0; });
    EXPECT_EQ(rt::set_global(g, {"money", {}, "250"}), "");
    EXPECT_EQ(money, 250);
    EXPECT_EQ(rt::set_global(g, {"p1name", {}, "ZED"}), "");
    EXPECT_EQ(name, "ZED");
    EXPECT_EQ(rt::set_global(g, {"wpn", 2, "shotgun"}), "");
    EXPECT_EQ(wpn.get(2).text(), "shotgun");
    EXPECT_NE(rt::set_global(g, {"wpn", 3, "shotgun"}), "") << "past the array";
    // The element just refused passes once bounds are left out, so the name and the type are what
    // remains checked.
    EXPECT_EQ(rt::check_global(g, {"wpn", 3, "shotgun"}, rt::FieldCheck::no_bounds), "");
    EXPECT_NE(rt::set_global(g, {"money", {}, "rich"}), "") << "a text for a real";
    EXPECT_NE(rt::set_global(g, {"nobody", {}, "1"}), "");
    // A set would store this 5, so money staying at 250 shows that the check does not write.
    EXPECT_EQ(rt::check_global(g, {"money", {}, "5"}, rt::FieldCheck::bounds), "");
    EXPECT_EQ(money, 250) << "a check changes nothing";
}

}  // namespace
