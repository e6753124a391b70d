/*
 * Exercises the --set and --spawn arguments in two stages: first the text forms alone, parsed into
 * structs or refused with a message, then their effect on an engine holding one room. The engine
 * tests use the SceneRoom fixture, whose prepare() parses and checks the arguments, applies the
 * sets without a frame and hooks the rest to the start of each frame. A test then calls start(),
 * creates the instances it needs and runs frames one by one, reading globals, instances and the
 * trace.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "../core/engine_fixture.hpp"
#include "runtime/app/options.hpp"
#include "runtime/app/scenario.hpp"

namespace {

// ---------------------------------------------------------------- the argument forms

TEST(ScenarioForms, SetFormsAreReadIntoFrameKindNameIndexAndValue) {
    // Frame 0 stands for a set with no frame prefix, and an empty kind for a set on a global
    // rather than on a field. The index is optional because no index and index 0 are different
    // targets.
    struct Case {
        const char* arg;
        long frame;
        const char* kind;
        const char* name;
        std::optional<int> index;
        const char* value;
    };
    // Only the first '=' splits name from value: 9:voltpug.note=a=b gives frame 9, kind voltpug,
    // name note and value a=b. An empty value, as in p1name=, is accepted.
    const Case cases[] = {
        {"money=250", 0, "", "money", {}, "250"},
        {"p1name=ZED", 0, "", "p1name", {}, "ZED"},
        {"wpn[1]=shotgun", 0, "", "wpn", 1, "shotgun"},
        {"p1name=", 0, "", "p1name", {}, ""},
        {"30:money=5", 30, "", "money", {}, "5"},
        {"12:scores[3]=ABC:_$100", 12, "", "scores", 3, "ABC:_$100"},  // a value may hold ':' and '='
        {"400:forestboss.hp=10", 400, "forestboss", "hp", {}, "10"},
        {"9:voltpug.alarm[0]=3", 9, "voltpug", "alarm", 0, "3"},
        {"9:voltpug.note=a=b", 9, "voltpug", "note", {}, "a=b"},
    };
    for (const Case& c : cases) {
        rt::SetArg s;
        std::string err;
        ASSERT_TRUE(rt::parse_set(c.arg, s, err)) << c.arg << ": " << err;
        EXPECT_EQ(s.arg, c.arg);
        EXPECT_EQ(s.frame, c.frame) << c.arg;
        EXPECT_EQ(s.kind, c.kind) << c.arg;
        EXPECT_EQ(s.what.name, c.name) << c.arg;
        EXPECT_EQ(s.what.index, c.index) << c.arg;
        EXPECT_EQ(s.what.value, c.value) << c.arg;
    }
}

TEST(ScenarioForms, SpawnFormsPlaceByNumberOrByAnotherKindsFirstInstance) {
    // One SpawnArg takes all three parses, so each parse must clear what the last one left: the
    // second expects no kind on x and no fields, though the first filled both.
    rt::SpawnArg s;
    std::string err;
    ASSERT_TRUE(rt::parse_spawn("400:zombi:@voltpug+12:@voltpug-40:hp=3,image_xscale=-1,wpn[2]=flak", s, err)) << err;
    EXPECT_EQ(s.frame, 400);
    EXPECT_EQ(s.kind, "zombi");
    EXPECT_EQ(s.x.kind, "voltpug");
    EXPECT_EQ(s.x.offset, 12);
    EXPECT_EQ(s.y.kind, "voltpug");
    EXPECT_EQ(s.y.offset, -40);
    ASSERT_EQ(s.fields.size(), 3u);
    EXPECT_EQ(s.fields[1].name, "image_xscale");
    EXPECT_EQ(s.fields[1].value, "-1");
    EXPECT_EQ(s.fields[2].index, 2);
    // Without '@' the number is the coordinate itself, held in offset with an empty kind; the
    // leading minus of -16 belongs to it.
    ASSERT_TRUE(rt::parse_spawn("1:block:-16:2.5", s, err)) << err;
    EXPECT_EQ(s.x.kind, "");
    EXPECT_EQ(s.x.offset, -16);
    EXPECT_EQ(s.y.offset, 2.5);
    EXPECT_TRUE(s.fields.empty());
    ASSERT_TRUE(rt::parse_spawn("1:block:@goal:0", s, err)) << err;
    EXPECT_EQ(s.x.kind, "goal");
    EXPECT_EQ(s.x.offset, 0);
}

TEST(ScenarioForms, MalformedFormsAreRefusedNamingTheArgumentAndTheFault) {
    struct Case {
        const char* option;
        const char* arg;
        const char* fault;
    };
    // -3 reads as a whole number and fails on its range, while 1.5 fails as a number. The trailing
    // comma in hp=1, leaves an empty last field, which has no '='.
    const Case cases[] = {
        {"--set", "money", "wants NAME=VALUE"},
        {"--set", "=3", "is not a name"},
        {"--set", "x:money=1", "the frame 'x' is not a whole number"},
        {"--set", "1.5:money=1", "not a whole number"},
        {"--set", "0:money=1", "frames count from 1"},
        {"--set", "-3:money=1", "frames count from 1"},
        {"--set", "wpn[x]=1", "the index 'x' is not a whole number"},
        {"--set", "wpn[1=1", "wants NAME[I]"},
        {"--set", "wpn[-1]=1", "not a whole number"},
        {"--set", "voltpug.hp=1", "fields are set at a frame"},
        {"--set", "3:.hp=1", "is not a kind name"},
        {"--set", "3:voltpug.=1", "is not a name"},
        {"--set", "mo ney=1", "is not a name"},
        {"--spawn", "10:zombi:1", "wants N:KIND:X:Y"},
        {"--spawn", "zombi:1:2", "wants N:KIND:X:Y"},
        {"--spawn", "x:zombi:1:2", "not a whole number"},
        {"--spawn", "10::1:2", "is not a kind name"},
        {"--spawn", "10:zombi:left:2", "the coordinate 'left' is not a number"},
        {"--spawn", "10:zombi:@:2", "names no kind"},
        {"--spawn", "10:zombi:@voltpug+:2", "the offset of '@voltpug+' is not a number"},
        {"--spawn", "10:zombi:1:2:hp", "has no '='"},
        {"--spawn", "10:zombi:1:2:hp=1,", "has no '='"},
    };
    for (const Case& c : cases) {
        const char* argv[] = {"zwomp", c.option, c.arg};
        rt::Options o;
        std::string err;
        EXPECT_FALSE(rt::parse_options(3, argv, o, err)) << c.arg;
        EXPECT_NE(err.find(std::string(c.option) + " '" + c.arg + "'"), std::string::npos) << err;
        EXPECT_NE(err.find(c.fault), std::string::npos) << c.arg << ": " << err;
        EXPECT_EQ(err.find('\n'), std::string::npos) << "one line";
    }
}

// ---------------------------------------------------------------- applied to a room

double g_money = 0;
std::string g_name;
rt::Array<rt::Value> g_wpn;

class t_scene_cat : public rt::Instance {
public:
    double hp = 2;
    // -1 means the create event has not run; after it, this keeps the hp of that moment, so a test
    // can tell whether a spawn's fields came before or after.
    double created_hp = -1;
    rt::Array<double> marks;
    void on_create() override {
        created_hp = hp;
        marks = {1, 2};
    }
    void fields(rt::FieldSink& f) const override {
        f.add("hp", hp);
        f.add("created_hp", created_hp);
        f.add("marks", marks);
    }
};
RT_KIND(t_scene_cat, rt::Instance);

class t_scene_kitten : public t_scene_cat {};
RT_KIND(t_scene_kitten, t_scene_cat);

class t_scene_enemy : public rt::Instance {
public:
    double hp = 50;
    // Copies the global money at creation, which shows whether the frame's global sets had already
    // run when the spawn was made.
    double seen_money = -1;
    void on_create() override { seen_money = g_money; }
    void fields(rt::FieldSink& f) const override {
        f.add("hp", hp);
        f.add("seen_money", seen_money);
    }
};
RT_KIND(t_scene_enemy, rt::Instance);

struct SceneRoom : ::testing::Test {
    rt::Engine e{rt_test::rooms({rt_test::room("r")})};
    std::vector<nlohmann::json> trace;
    void SetUp() override {
        // The check looks these names up, so they must be registered before prepare(). The
        // variables outlast each test, so every new engine registers them again.
        e.globals.add("money", &g_money, 10);
        e.globals.add("p1name", &g_name, "AAA");
        // Elements count from 1, so with these two a set of wpn[2] is accepted and wpn[3] is
        // refused.
        e.globals.add("wpn", &g_wpn, [](rt::Array<rt::Value>& a) { a[1] = "pistol"; a[2] = "nothing"; });
        e.trace_sink = [this](const nlohmann::json& j) { trace.push_back(j); };
    }
    // Parses the arguments as the command line would, checks them and applies the start sets.
    std::string prepare(std::vector<std::string> sets, std::vector<std::string> spawns, rt::Scenario*& out) {
        // Returns the first error, or an empty string when all went well. A parse error leaves out
        // untouched, while a failed check has already set it.
        std::vector<rt::SetArg> s;
        std::vector<rt::SpawnArg> p;
        std::string err;
        for (const auto& a : sets)
            if (!rt::parse_set(a, s.emplace_back(), err)) return err;
        for (const auto& a : spawns)
            if (!rt::parse_spawn(a, p.emplace_back(), err)) return err;
        scenario = std::make_unique<rt::Scenario>(s, p);
        out = scenario.get();
        // The order matters: apply_start runs only once every argument has passed the check, so
        // one bad argument leaves the globals alone.
        if (!scenario->check(e, err) || !scenario->apply_start(e, err)) return err;
        // Reached only on success. Each successful call adds one more hook, and all of them read
        // the current scenario, so a second success in a test would apply each frame twice.
        e.frame_start_hooks.push_back([this](long f) { scenario->apply_frame(e, f); });
        return "";
    }
    // Reading a key of a const json object requires the key to exist, so every traced line must
    // carry an event.
    std::vector<nlohmann::json> lines(const char* event) const {
        std::vector<nlohmann::json> out;
        for (const auto& j : trace)
            if (j["event"] == event) out.push_back(j);
        return out;
    }
    std::unique_ptr<rt::Scenario> scenario;
};

TEST_F(SceneRoom, GlobalsAreSetBeforeTheFirstRoomAndAtTheStartOfTheirFrame) {
    rt::Scenario* s = nullptr;
    ASSERT_EQ(prepare({"money=250", "p1name=ZED", "wpn[2]=shotgun", "3:money=7"}, {"3:t_scene_enemy:0:0"}, s), "");
    // The start sets were made in prepare() and are read back after this call, so starting must
    // not restore the registered values.
    e.start();
    EXPECT_EQ(g_money, 250);
    EXPECT_EQ(g_name, "ZED");
    EXPECT_EQ(g_wpn.get(2).text(), "shotgun");
    EXPECT_EQ(g_wpn.get(1).text(), "pistol");
    e.run_frame();
    e.run_frame();
    EXPECT_EQ(g_money, 250);
    e.run_frame();
    EXPECT_EQ(g_money, 7);
    ASSERT_NE(e.first<t_scene_enemy>(), nullptr);
    EXPECT_EQ(e.first<t_scene_enemy>()->seen_money, 7) << "a frame's globals are set before its spawns";
}

TEST_F(SceneRoom, ASpawnLandsRelativeToAnotherKindRunsItsCreateAndThenTakesItsFields) {
    rt::Scenario* s = nullptr;
    ASSERT_EQ(prepare({"2:t_scene_enemy.hp=5"},
                      {"2:t_scene_enemy:@t_scene_cat+12:@t_scene_cat-40:hp=3", "1:t_scene_enemy:@t_scene_cat:0",
                       "1:t_scene_enemy:0:@t_scene_kitten"},
                      s),
              "");
    e.start();
    // The first cat is the anchor: 100 + 12 = 112 and 60 - 40 = 20 for the frame 2 spawn. The
    // second cat would give 512 and 460.
    e.create<t_scene_cat>(100, 60);
    e.create<t_scene_cat>(500, 500);  // not the first
    e.run_frame();
    EXPECT_EQ(e.count<t_scene_enemy>(), 1);
    const auto missed = lines("spawn_missed");
    ASSERT_EQ(missed.size(), 1u) << "no kitten to stand on";
    EXPECT_EQ(missed[0]["kind"], "t_scene_kitten");
    EXPECT_EQ(missed[0]["arg"], "1:t_scene_enemy:0:@t_scene_kitten");
    e.run_frame();
    std::vector<t_scene_enemy*> all = e.all<t_scene_enemy>();
    ASSERT_EQ(all.size(), 2u);
    const t_scene_enemy* dropped = all[1];
    EXPECT_EQ(dropped->x, 112);
    EXPECT_EQ(dropped->y, 20);
    // hp goes from the kind's 50 to 3 by the spawn's own field, then to 5 by the frame's set.
    EXPECT_EQ(dropped->hp, 5) << "the frame's field sets come after its spawns";
    EXPECT_EQ(all[0]->x, 100);
    const auto spawned = lines("spawn");
    ASSERT_EQ(spawned.size(), 2u);
    EXPECT_EQ(spawned[1]["id"], dropped->id());
    EXPECT_EQ(spawned[1]["frame"], 2);
}

TEST_F(SceneRoom, SpawnFieldsAreSetAfterTheCreateEvent) {
    rt::Scenario* s = nullptr;
    ASSERT_EQ(prepare({}, {"1:t_scene_cat:0:0:hp=1,image_xscale=-1,alarm[3]=9"}, s), "");
    e.start();
    e.run_frame();
    const t_scene_cat* c = e.first<t_scene_cat>();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->created_hp, 2) << "the create event saw the kind's own start";
    EXPECT_EQ(c->hp, 1);
    EXPECT_EQ(c->image_xscale, -1);
    EXPECT_EQ(c->alarm[3], 8) << "set before the frame's alarms counted";
}

TEST_F(SceneRoom, AFieldSetReachesChildKindsAndAMissIsTracedNotAnError) {
    rt::Scenario* s = nullptr;
    // The enemy set passes the check because the kind and its field exist; whether an instance is
    // there matters only when frame 2 comes.
    ASSERT_EQ(prepare({"1:t_scene_cat.hp=0.5", "2:t_scene_enemy.hp=1", "2:t_scene_cat.hp=9"}, {}, s), "");
    e.start();
    auto* cat = e.create<t_scene_cat>(0, 0);
    auto* kitten = e.create<t_scene_kitten>(0, 0);
    // Ids are kept and looked up again after each frame, so no pointer is relied on across a
    // run_frame.
    const int cat_id = cat->id(), kitten_id = kitten->id();
    e.run_frame();
    EXPECT_EQ(e.get<t_scene_cat>(cat_id)->hp, 0.5);
    EXPECT_EQ(e.get<t_scene_cat>(kitten_id)->hp, 0.5);
    e.run_frame();
    // The missed enemy set comes earlier in the same frame's list, yet this one is still applied.
    EXPECT_EQ(e.get<t_scene_cat>(cat_id)->hp, 9);
    const auto missed = lines("set_missed");
    ASSERT_EQ(missed.size(), 1u);
    EXPECT_EQ(missed[0]["arg"], "2:t_scene_enemy.hp=1");
    EXPECT_EQ(missed[0]["kind"], "t_scene_enemy");
    EXPECT_EQ(missed[0]["frame"], 2);
    EXPECT_TRUE(s->failure().empty());
}

TEST_F(SceneRoom, BadNamesAndTypesAreFoundBeforeTheFirstRoom) {
    struct Case {
        std::vector<std::string> sets, spawns;
        const char* fault;
    };
    // Rows with frame 5 are refused although no frame is run here. An anchor must be a known kind
    // too; only its instance may be missing, which is traced at the spawn's frame.
    const Case cases[] = {
        {{"cash=1"}, {}, "--set 'cash=1': no global 'cash'"},
        {{"money=rich"}, {}, "money is a number, not 'rich'"},
        {{"wpn[3]=flak"}, {}, "wpn has 2 elements, no element 3"},
        {{"wpn=flak"}, {}, "wpn is an array"},
        {{"money[1]=3"}, {}, "money is not an array"},
        {{"5:cash=1"}, {}, "no global 'cash'"},
        {{"5:t_nobody.hp=1"}, {}, "no kind 't_nobody'"},
        {{"5:t_scene_cat.armour=1"}, {}, "no field 'armour'"},
        {{"5:t_scene_cat.hp=high"}, {}, "hp is a number"},
        {{}, {"5:t_nobody:0:0"}, "--spawn '5:t_nobody:0:0': no kind 't_nobody'"},
        {{}, {"5:t_scene_cat:@t_nobody:0"}, "no kind 't_nobody'"},
        {{}, {"5:t_scene_cat:0:@t_nobody-3"}, "no kind 't_nobody'"},
        {{}, {"5:t_scene_cat:0:0:hp=x"}, "hp is a number"},
        {{}, {"5:t_scene_cat:0:0:claws=2"}, "no field 'claws'"},
    };
    for (const Case& c : cases) {
        // All rows share one engine; this works because each is refused and so leaves neither a
        // hook nor a changed global behind.
        rt::Scenario* s = nullptr;
        const std::string err = prepare(c.sets, c.spawns, s);
        EXPECT_NE(err.find(c.fault), std::string::npos) << c.fault << " / " << err;
    }
    EXPECT_EQ(g_money, 10) << "a refused set changes nothing";
}

TEST_F(SceneRoom, AnIndexPastAnInstancesArrayStopsTheRunAtItsFrame) {
    rt::Scenario* s = nullptr;
    ASSERT_EQ(prepare({"1:t_scene_cat.marks[2]=5", "2:t_scene_cat.marks[3]=5"}, {}, s), "")
        << "a kind's arrays are filled by its create event: their length is checked when they are set";
    e.start();
    const int id = e.create<t_scene_cat>(0, 0)->id();
    e.run_frame();
    EXPECT_EQ(e.get<t_scene_cat>(id)->marks.get(2), 5);
    EXPECT_TRUE(s->failure().empty());
    // The failing set does not throw out of run_frame; the fault is kept in failure() for the
    // caller to read.
    e.run_frame();
    EXPECT_NE(s->failure().find("--set '2:t_scene_cat.marks[3]=5': marks has 2 elements, no element 3"),
              std::string::npos)
        << s->failure();
}

}  // namespace
