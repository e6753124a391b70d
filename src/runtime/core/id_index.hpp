#pragma once
// The engine's instances by id. Ids are handed out one after another from a positive start, so
// the index is a direct table in pages of consecutive ids, made when the first id of a page comes
// and dropped when its last goes: instances made together (a volley, a cloud of smoke) share a
// page, and a lookup costs two reads and no hashing.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace rt {

class Instance;

class IdIndex {
public:
    Instance* find(int id) const {
        const Page* page = page_of(id);
        return page ? page->at[slot(id)] : nullptr;
    }
    // Puts or replaces the (non-null) instance of the id.
    void put(int id, Instance* inst) {
        const std::size_t p = page_number(id);
        if (p >= pages_.size()) pages_.resize(p + 1);
        auto& page = pages_[p];
        if (!page) page = std::make_unique<Page>();
        Instance*& at = page->at[slot(id)];
        if (!at) {
            ++page->used;
            ++count_;
        }
        at = inst;
    }
    void erase(int id) {
        const std::size_t p = page_number(id);
        if (p >= pages_.size() || !pages_[p]) return;
        Instance*& at = pages_[p]->at[slot(id)];
        if (!at) return;
        at = nullptr;
        --count_;
        if (--pages_[p]->used == 0) pages_[p].reset();
    }
    std::size_t size() const { return count_; }

private:
    static constexpr unsigned kPageBits = 8;
    struct Page {
        std::array<Instance*, std::size_t{1} << kPageBits> at{};
        std::size_t used = 0;
    };
    static std::size_t page_number(int id) { return static_cast<std::uint32_t>(id) >> kPageBits; }
    static std::size_t slot(int id) { return static_cast<std::uint32_t>(id) & ((1u << kPageBits) - 1); }
    const Page* page_of(int id) const {
        const std::size_t p = page_number(id);
        return p < pages_.size() ? pages_[p].get() : nullptr;
    }

    std::vector<std::unique_ptr<Page>> pages_;
    std::size_t count_ = 0;
};

}  // namespace rt
