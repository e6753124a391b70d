#pragma once
// The game's globals by name. Game code keeps its globals as typed fields of its own records; each
// field is registered here once with its external name and start-up default, so that a restart,
// the save file, the state dump and tests can reach any global by that name.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "runtime/core/value.hpp"

namespace rt {

class Globals {
public:
    void add(std::string name, double* slot, double def);
    void add(std::string name, int* slot, int def);
    void add(std::string name, std::string* slot, std::string def);
    void add(std::string name, Array<Value>* slot, std::function<void(Array<Value>&)> def);
    void add(std::string name, Array<double>* slot, std::function<void(Array<double>&)> def);

    // Every registered global back to its start-up default, in registration order.
    void reset_all();
    bool has(std::string_view name) const { return index_.count(std::string(name)) != 0; }
    // A real or text global; arrays read as 0 here.
    Value get(std::string_view name) const;
    // Sets a real or text global, converting to the slot's type; false for an unknown name.
    bool set(std::string_view name, const Value& v);
    // Where a global lives, for reading or setting it by name from text; nothing for an unknown name.
    std::optional<FieldSlot> slot(std::string_view name) const;
    // Every global by name, in registration order, arrays as their items.
    void visit(const std::function<void(const std::string&, const Value*, const std::vector<Value>*)>& fn) const;
    int size() const { return static_cast<int>(entries_.size()); }
    void clear() { entries_.clear(); index_.clear(); }

private:
    struct Entry {
        std::string name;
        std::variant<double*, int*, std::string*, Array<Value>*, Array<double>*> slot;
        std::function<void()> reset;
    };
    void push(Entry e);
    std::vector<Entry> entries_;
    std::map<std::string, std::size_t> index_;
};

}  // namespace rt
