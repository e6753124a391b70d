#pragma once
// What a run is told to change from the command line, so that a check can bring the game into the
// state it wants to look at: globals set before the first room or at a frame (--set), instances
// made at a frame (--spawn) and fields of every instance of a kind set at a frame (--set
// N:KIND.FIELD=VALUE). Every name is checked against the game before the first room starts.
#include <string>
#include <vector>

#include "runtime/core/fields.hpp"

namespace rt {

class Engine;

struct SetArg {
    std::string arg;   // as given, for messages and trace lines
    long frame = 0;    // 0: before the first room starts
    std::string kind;  // every instance of this kind (and its children); empty for a global
    FieldText what;
};

// A spawn coordinate: a number, or that coordinate of the first instance of a kind plus `offset`.
struct SpawnCoord {
    std::string kind;  // empty: `offset` is the coordinate itself
    double offset = 0;
};

struct SpawnArg {
    std::string arg;
    long frame = 1;
    std::string kind;
    SpawnCoord x, y;
    std::vector<FieldText> fields;  // set after the create event
};

// The argument forms; false with a message naming the argument when it is malformed.
bool parse_set(const std::string& arg, SetArg& out, std::string& error);
bool parse_spawn(const std::string& arg, SpawnArg& out, std::string& error);
const char* scenario_help();

class Scenario {
public:
    Scenario(std::vector<SetArg> sets, std::vector<SpawnArg> spawns);

    // Every kind, global and field named exists and every value fits its type (an index is checked
    // against a global's array here and against an instance's array when it is set).
    bool check(const Engine& e, std::string& error) const;
    // The sets without a frame, after the start-up defaults and before the first room starts.
    bool apply_start(Engine& e, std::string& error) const;
    // At the start of a frame: the frame's global sets, then its spawns, then its field sets,
    // each in the order given. A set that meets no instance writes a `set_missed` trace line.
    void apply_frame(Engine& e, long frame);
    // A set that failed at its frame (an element past the end of an instance's array): the run
    // stops with this message.
    const std::string& failure() const { return failure_; }

private:
    void spawn(Engine& e, const SpawnArg& s);
    void set_fields(Engine& e, const SetArg& s);
    void fail(const char* option, const std::string& arg, const std::string& why);

    std::vector<SetArg> sets_;
    std::vector<SpawnArg> spawns_;
    std::string failure_;
};

}  // namespace rt
