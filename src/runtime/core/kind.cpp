#include "runtime/core/kind.hpp"

#include <algorithm>
#include <stdexcept>

#include "runtime/core/instance.hpp"

namespace rt {

KindRegistry& KindRegistry::global() {
    static KindRegistry registry;
    return registry;
}

Kind* KindRegistry::add(std::unique_ptr<Kind> kind) {
    if (frozen_) throw std::logic_error("kind registered after start: " + kind->name);
    for (auto& k : kinds_)
        if (k->name == kind->name) throw std::logic_error("kind registered twice: " + kind->name);
    kinds_.push_back(std::move(kind));
    return kinds_.back().get();
}

void KindRegistry::freeze() {
    if (frozen_) return;
    frozen_ = true;
    ordered_.clear();
    for (auto& k : kinds_) ordered_.push_back(k.get());
    std::sort(ordered_.begin(), ordered_.end(), [](Kind* a, Kind* b) { return a->name < b->name; });
    for (std::size_t i = 0; i < ordered_.size(); ++i) ordered_[i]->number = static_cast<int>(i) + 1;
    for (Kind* k : ordered_) k->parent = k->parent_of ? k->parent_of() : nullptr;
    for (Kind* k : ordered_) {
        k->family.clear();
        for (Kind* d : ordered_) if (d->is_a(k)) k->family.push_back(d);
        k->collides_with.clear();
    }
    for (Kind* k : ordered_)
        for (auto& n : k->collision_names) {
            Kind* other = find(n);
            if (!other) throw std::logic_error("kind " + k->name + " collides with unknown kind " + n);
            k->collides_with.push_back(other);
        }
}

Kind* KindRegistry::find(std::string_view name) const {
    for (auto& k : kinds_) if (k->name == name) return k.get();
    return nullptr;
}

Kind* KindRegistry::by_number(int number) const {
    if (number < 1 || number > static_cast<int>(ordered_.size())) return nullptr;
    return ordered_[static_cast<std::size_t>(number - 1)];
}

}  // namespace rt
