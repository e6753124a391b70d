#pragma once
// The engine's instances by id: an open-addressed table, since instances come and go by the
// thousand a frame (shots, smoke) and a node-based map would allocate and free one node each.
#include <cstdint>
#include <vector>

namespace rt {

class Instance;

class IdIndex {
public:
    Instance* find(int id) const {
        if (count_ == 0) return nullptr;
        for (std::size_t at = home(id);; at = (at + 1) & mask_) {
            const Slot& s = slots_[at];
            if (!s.inst) return nullptr;
            if (s.id == id) return s.inst;
        }
    }
    // Puts or replaces the instance of the id.
    void put(int id, Instance* inst) {
        if ((count_ + 1) * 2 > slots_.size()) grow();
        std::size_t at = home(id);
        for (; slots_[at].inst; at = (at + 1) & mask_)
            if (slots_[at].id == id) {
                slots_[at].inst = inst;
                return;
            }
        slots_[at] = {id, inst};
        ++count_;
    }
    void erase(int id) {
        if (count_ == 0) return;
        std::size_t at = home(id);
        for (; slots_[at].inst; at = (at + 1) & mask_)
            if (slots_[at].id == id) break;
        if (!slots_[at].inst) return;
        // Shifts back the entries after it that would no longer be found past the gap.
        for (std::size_t next = (at + 1) & mask_; slots_[next].inst; next = (next + 1) & mask_) {
            const std::size_t want = home(slots_[next].id);
            if (((next - want) & mask_) >= ((next - at) & mask_)) {
                slots_[at] = slots_[next];
                at = next;
            }
        }
        slots_[at] = {};
        --count_;
    }
    std::size_t size() const { return count_; }

private:
    struct Slot {
        int id = 0;
        Instance* inst = nullptr;  // null: free
    };
    std::size_t home(int id) const {
        // Ids are handed out one after another: a multiplicative hash spreads them.
        return static_cast<std::size_t>((static_cast<std::uint32_t>(id) * 0x9E3779B97F4A7C15ull) >> shift_);
    }
    void grow() {
        std::vector<Slot> old = std::move(slots_);
        const std::size_t n = old.empty() ? 64 : old.size() * 2;
        slots_.assign(n, Slot{});
        mask_ = n - 1;
        shift_ = 64 - static_cast<unsigned>(__builtin_ctzll(n));
        count_ = 0;
        for (const Slot& s : old)
            if (s.inst) put(s.id, s.inst);
    }

    std::vector<Slot> slots_;
    std::size_t mask_ = 0;
    unsigned shift_ = 64;
    std::size_t count_ = 0;
};

}  // namespace rt
