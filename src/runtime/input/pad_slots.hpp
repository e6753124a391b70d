#pragma once
// Which physical pad sits in which slot. A pad keeps its slot while connected; a new pad takes the
// lowest free slot; a pad plugged in while every slot is taken waits and takes the first slot
// freed. Device ids are whatever the platform uses to tell pads apart.
#include <deque>
#include <vector>

namespace rt {

class PadSlots {
public:
    explicit PadSlots(int slots) : owner_(static_cast<std::size_t>(slots < 0 ? 0 : slots), -1) {}

    // A change of slot occupancy for the caller to turn into connect/disconnect events.
    struct Change {
        int slot;
        int device;
        bool connected;
    };

    // The slot the device got (-1 when it waits); already known devices keep theirs.
    int connect(int device, std::vector<Change>& changes);
    // Frees the device's slot and hands it to the longest-waiting pad.
    void disconnect(int device, std::vector<Change>& changes);
    int slot_of(int device) const;  // -1 when the device has no slot
    int device_in(int slot) const;  // -1 when the slot is free

private:
    std::vector<int> owner_;
    std::deque<int> waiting_;
};

}  // namespace rt
