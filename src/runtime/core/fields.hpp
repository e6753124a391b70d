#pragma once
// Fields by their dump names: the built-in variables every instance has and the fields its kind
// shows in state dumps, read and set from text. The headless runner's --set and --spawn and the
// state dump go through here, so a name that reads in a dump is the name that sets.
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/core/globals.hpp"
#include "runtime/core/instance.hpp"

namespace rt {

// The built-in fields a state dump shows for every instance, beside id, kind, x and y.
const std::vector<std::string_view>& builtin_field_names();

// Adds the built-in fields and then the kind's own to a dump entry (the kind's win a clash).
// Sprites are named through the catalog; without one, by number.
void dump_fields(const Instance& inst, const SpriteCatalog* sprites, nlohmann::json& out);

// A field by its dump name, the kind's own first; arrays read as nothing.
std::optional<Value> read_field(const Instance& inst, std::string_view name, const SpriteCatalog* sprites = nullptr);

// One field to set from text: the whole field, or element `index` of an array field (1-based, as
// the game's arrays; the alarms are numbered from 0, as the code numbers them).
struct FieldText {
    std::string name;
    std::optional<int> index;
    std::string value;
};

enum class FieldCheck {
    bounds,     // an element past the array's end is refused
    no_bounds,  // for a probe instance made only to check names: its arrays are not filled yet
};

// Sets the field from text by the field's type: a number for a real, the text as it stands for a
// text, a sprite name for `sprite_index`. Returns "" on success, else why not (no such field, a
// text for a real, an index past the array, a field the kind shows but does not keep).
std::string set_field(Instance& inst, const FieldText& f, const SpriteCatalog* sprites,
                      FieldCheck check = FieldCheck::bounds);

// The same checks without an instance of the kind in the room: a probe of the kind is made
// (its constructor only, no event runs) and the field is set on it.
std::string check_field(const Kind& kind, const FieldText& f, const SpriteCatalog* sprites);

// Sets a global by its external name from text, by the global's type, as set_field does.
std::string set_global(Globals& globals, const FieldText& f, FieldCheck check = FieldCheck::bounds);

// The same checks, on a copy: the global keeps its value.
std::string check_global(const Globals& globals, const FieldText& f, FieldCheck check);

// A finite number written in full ("3", "-0.5", "1e3"); nothing for any other text.
std::optional<double> parse_number(std::string_view text);

}  // namespace rt
