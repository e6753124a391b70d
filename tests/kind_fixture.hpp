#pragma once
// Kinds registered under a name of the test's choosing in a registry of the test's own, so a test
// can stand in for kinds of other subsystems without touching the game's registry. A registry made
// on the game's (rt::KindRegistry reg{rt::KindRegistry::global()}) keeps every game kind, so the
// game's typed lookups work in it, while a stand-in shadows the game kind of its name. Every event
// is dispatched to them.
#include <memory>
#include <string>

#include "runtime/core/instance.hpp"
#include "runtime/core/kind.hpp"

namespace zw_test {

template <class T>
rt::Kind* add_kind(rt::KindRegistry& reg, const char* name, const char* parent = nullptr) {
    auto k = std::make_unique<rt::Kind>();
    k->name = name;
    k->make = [] { return std::unique_ptr<rt::Instance>(new T()); };
    k->size = sizeof(T);
    k->type = rt::kind_type<T>();
    k->handles.fill(true);
    if (parent) k->parent_of = [&reg, p = std::string(parent)] { return reg.find(p); };
    return reg.add(std::move(k));
}

// The one stand-in for a room cell: the fields the passes read of a box room cell (its dressing's
// spawn kind and its own gravity), and no drawing of its own.
class t_cell : public rt::Instance {
public:
    std::string blspawn;
    double boxgrav = 0.6, boxgravdir = 270;
    void on_draw() override {}
    void fields(rt::FieldSink& f) const override {
        f.add("blspawn", blspawn);
        f.add("boxgrav", boxgrav);
        f.add("boxgravdir", boxgravdir);
    }
};

}  // namespace zw_test
