/*
 * Keeps a registry of named globals whose storage belongs to the caller: each entry holds a typed
 * pointer and a function that restores the default. Registering writes the default at once, and
 * reset_all does so again later. Lookups go by name through an index into the entry list, and
 * reads and writes act directly on the registered variables, which must therefore outlive the
 * registry's use of them.
 */
#include "runtime/core/globals.hpp"

#include <stdexcept>

namespace rt {

void Globals::push(Entry e) {
    if (index_.count(e.name)) throw std::logic_error("global registered twice: " + e.name);
    // The size before the push is the new entry's position. Positions stay right when the vector
    // grows, where pointers to entries would not, and the name must be copied before the entry is
    // moved.
    index_[e.name] = entries_.size();
    entries_.push_back(std::move(e));
}

void Globals::add(std::string name, double* slot, double def) {
    *slot = def;
    // The reset function carries its own copy of the default, so later writes to the variable
    // cannot change it.
    push({std::move(name), slot, [slot, def] { *slot = def; }});
}
void Globals::add(std::string name, int* slot, int def) {
    *slot = def;
    push({std::move(name), slot, [slot, def] { *slot = def; }});
}
void Globals::add(std::string name, std::string* slot, std::string def) {
    *slot = def;
    push({std::move(name), slot, [slot, def] { *slot = def; }});
}
void Globals::add(std::string name, Array<Value>* slot, std::function<void(Array<Value>&)> def) {
    slot->clear();
    def(*slot);
    // Clearing first keeps elements added during play from surviving a reset, as def only fills.
    push({std::move(name), slot, [slot, def] { slot->clear(); def(*slot); }});
}
void Globals::add(std::string name, Array<double>* slot, std::function<void(Array<double>&)> def) {
    slot->clear();
    def(*slot);
    push({std::move(name), slot, [slot, def] { slot->clear(); def(*slot); }});
}

void Globals::reset_all() {
    // Runs in order of registration.
    for (auto& e : entries_) e.reset();
}

Value Globals::get(std::string_view name) const {
    auto it = index_.find(std::string(name));
    // An unknown name and an array both yield a default Value, so the result does not tell them
    // apart.
    if (it == index_.end()) return Value();
    const auto& slot = entries_[it->second].slot;
    if (auto p = std::get_if<double*>(&slot)) return **p;
    if (auto p = std::get_if<int*>(&slot)) return **p;
    if (auto p = std::get_if<std::string*>(&slot)) return **p;
    return Value();
}

bool Globals::set(std::string_view name, const Value& v) {
    auto it = index_.find(std::string(name));
    if (it == index_.end()) return false;
    auto& slot = entries_[it->second].slot;
    if (auto p = std::get_if<double*>(&slot)) { **p = v.real(); return true; }
    // The fraction is cut toward zero: 2.9 stores 2 and -2.9 stores -2.
    if (auto p = std::get_if<int*>(&slot)) { **p = static_cast<int>(v.real()); return true; }
    // A value that is not text empties the string; the number is not written out as digits.
    if (auto p = std::get_if<std::string*>(&slot)) { **p = v.is_text() ? v.text() : std::string(); return true; }
    return false;
}

std::optional<FieldSlot> Globals::slot(std::string_view name) const {
    auto it = index_.find(std::string(name));
    if (it == index_.end()) return std::nullopt;
    // Rewraps the entry's pointer as a FieldSlot; it still points at the live variable, not a
    // copy.
    return std::visit([](auto* p) { return FieldSlot(p); }, entries_[it->second].slot);
}

// Each call gets exactly one non-null pointer: the first for a single value, the second for an
// array.
void Globals::visit(
    const std::function<void(const std::string&, const Value*, const std::vector<Value>*)>& fn) const {
    for (const auto& e : entries_) {
        if (auto p = std::get_if<double*>(&e.slot)) { Value v(**p); fn(e.name, &v, nullptr); }
        else if (auto pi = std::get_if<int*>(&e.slot)) { Value v(**pi); fn(e.name, &v, nullptr); }
        else if (auto ps = std::get_if<std::string*>(&e.slot)) { Value v(**ps); fn(e.name, &v, nullptr); }
        else if (auto pa = std::get_if<Array<Value>*>(&e.slot)) fn(e.name, nullptr, &(*pa)->items());
        else if (auto pd = std::get_if<Array<double>*>(&e.slot)) {
            // Doubles are wrapped in a temporary list, gone after the call, so fn must copy what
            // it wants to keep.
            std::vector<Value> items;
            for (double d : (*pd)->items()) items.emplace_back(d);
            fn(e.name, nullptr, &items);
        }
    }
}

}  // namespace rt
