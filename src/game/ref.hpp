#pragma once
// A field that refers to another instance. It holds the instance's id, never a pointer, and every
// use asks the engine again, so an instance destroyed (or parked, or asleep) since is simply not
// found. No instance at all is the one value `rt::kNoone`.
#include "runtime/core/engine.hpp"

namespace zw {

template <class T = rt::Instance>
class Ref {
public:
    Ref() = default;
    Ref(int id) : id_(id) {}  // NOLINT: an id as the engine hands it out
    static Ref to(const rt::Instance* inst) { return Ref(inst ? inst->id() : rt::kNoone); }

    // The instance if it still exists, is awake and is a T; null otherwise.
    T* get(const rt::Engine& e) const {
        if (id_ == rt::kNoone) return nullptr;
        return dynamic_cast<T*>(e.find(id_));
    }
    bool none() const { return id_ == rt::kNoone; }
    void clear() { id_ = rt::kNoone; }
    int id() const { return id_; }  // as state dumps show it
    bool operator==(const Ref& o) const = default;
    bool operator==(int id) const { return id_ == id; }

private:
    int id_ = rt::kNoone;
};

}  // namespace zw
