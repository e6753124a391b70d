/*
 * Collects kinds while the program registers them, then turns them into a fixed, numbered tree.
 * add takes ownership and refuses new kinds once frozen; freeze numbers them, links parents, and
 * builds families and collision lists, in that order because each step reads the one before.
 * Lookups by name try this registry before its base.
 */
#include "runtime/core/kind.hpp"

#include <algorithm>
#include <stdexcept>

#include "runtime/core/instance.hpp"

namespace rt {

KindRegistry& KindRegistry::global() {
    static KindRegistry registry;
    return registry;
}

std::uint64_t KindRegistry::next_serial() {
    static std::uint64_t serial = 0;
    return ++serial;
}

// Only this registry's own names are checked for duplicates, so a kind may share its name with one
// in the base.
Kind* KindRegistry::add(std::unique_ptr<Kind> kind) {
    if (frozen_) throw std::logic_error("kind registered after start: " + kind->name);
    if (by_name_.count(kind->name)) throw std::logic_error("kind registered twice: " + kind->name);
    kinds_.push_back(std::move(kind));
    Kind* k = kinds_.back().get();
    by_name_.emplace(k->name, k);
    return k;
}

void KindRegistry::freeze() {
    if (frozen_) return;
    frozen_ = true;
    ordered_.clear();
    if (base_) {
        base_->freeze();
        ordered_ = base_->ordered_;
    }
    const std::size_t first = ordered_.size();
    std::vector<Kind*> own;
    for (auto& k : kinds_) own.push_back(k.get());
    std::sort(own.begin(), own.end(), [](Kind* a, Kind* b) { return a->name < b->name; });
    ordered_.insert(ordered_.end(), own.begin(), own.end());
    // Own numbers continue after the base's: with 40 base kinds, the first own kind by name gets
    // 41.
    for (std::size_t i = first; i < ordered_.size(); ++i) ordered_[i]->number = static_cast<int>(i) + 1;
    for (Kind* k : own) {
        k->parent = k->parent_of ? k->parent_of() : nullptr;
        // A base kind's family is the base's: a child added here would be missing from it.
        if (k->parent && static_cast<std::size_t>(k->parent->number) <= first)
            throw std::logic_error("kind " + k->name + " cannot be a child of the base kind " + k->parent->name);
    }
    // Needs every parent linked first, since is_a walks the parent chain and a child may sort
    // before its parent.
    for (Kind* k : own) {
        k->family.clear();
        for (Kind* d : own) if (d->is_a(k)) k->family.push_back(d);
        k->collides_with.clear();
    }
    for (Kind* k : own)
        for (auto& n : k->collision_names) {
            Kind* other = find(n);
            if (!other) throw std::logic_error("kind " + k->name + " collides with unknown kind " + n);
            k->collides_with.push_back(other);
        }
}

Kind* KindRegistry::find(std::string_view name) const {
    if (auto it = by_name_.find(name); it != by_name_.end()) return it->second;
    return base_ ? base_->find(name) : nullptr;
}

Kind* KindRegistry::find_like(const Kind* like) const {
    if (!like) return nullptr;
    // In the game's own registry a kind is the only one of its name.
    if (this == &global() && has(like)) return const_cast<Kind*>(like);
    if (!frozen_ || !global().has(like)) return find(like->name);
    // A failed lookup is remembered too, as null, so it is not repeated.
    auto [it, fresh] = like_.try_emplace(like, nullptr);
    if (fresh) it->second = find(like->name);
    return it->second;
}

// Gives null for 0, the number of a kind not yet numbered, and for any number before freeze fills
// ordered_.
Kind* KindRegistry::by_number(int number) const {
    if (number < 1 || number > static_cast<int>(ordered_.size())) return nullptr;
    return ordered_[static_cast<std::size_t>(number - 1)];
}

}  // namespace rt
