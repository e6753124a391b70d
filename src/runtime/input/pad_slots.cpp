/*
 * Keeps a table of slots, where -1 means free, and a first-in, first-out queue of devices without
 * one. Both calls append their changes to the caller's list, so one disconnect can report a
 * release and then a new arrival.
 */
#include "runtime/input/pad_slots.hpp"

#include <algorithm>

namespace rt {

int PadSlots::connect(int device, std::vector<Change>& changes) {
    if (int s = slot_of(device); s >= 0) return s;
    if (std::find(waiting_.begin(), waiting_.end(), device) != waiting_.end()) return -1;
    for (std::size_t s = 0; s < owner_.size(); ++s) {
        if (owner_[s] == -1) {
            owner_[s] = device;
            changes.push_back({static_cast<int>(s), device, true});
            return static_cast<int>(s);
        }
    }
    waiting_.push_back(device);
    return -1;
}

void PadSlots::disconnect(int device, std::vector<Change>& changes) {
    waiting_.erase(std::remove(waiting_.begin(), waiting_.end(), device), waiting_.end());
    int s = slot_of(device);
    if (s < 0) return;
    owner_[static_cast<std::size_t>(s)] = -1;
    changes.push_back({s, device, false});
    if (!waiting_.empty()) {
        // Taken off the queue before connect, which returns -1 for a device still waiting.
        int next = waiting_.front();
        waiting_.pop_front();
        connect(next, changes);
    }
}

int PadSlots::slot_of(int device) const {
    auto it = std::find(owner_.begin(), owner_.end(), device);
    // Since -1 marks free slots, looking it up would otherwise find one.
    return it == owner_.end() || device == -1 ? -1 : static_cast<int>(it - owner_.begin());
}

int PadSlots::device_in(int slot) const {
    if (slot < 0 || slot >= static_cast<int>(owner_.size())) return -1;
    return owner_[static_cast<std::size_t>(slot)];
}

}  // namespace rt
