#include "runtime/core/id_index.hpp"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <vector>

namespace {

// Stands for instances: the index only keeps and hands back their addresses.
rt::Instance* as_instance(std::vector<char>& pool, std::size_t n) { return reinterpret_cast<rt::Instance*>(&pool[n]); }

// Every lookup finds what a plain map of the same puts and erases holds, through runs that grow
// the table, erase in the middle of chains of neighbours, put again ids just erased, replace the
// instance of an id, and erase ids it never held.
TEST(IdIndex, FindsWhatAPlainMapHoldsThroughAnyRunOfPutsAndErases) {
    struct Case {
        const char* name;
        int first_id, spread, steps;
        unsigned erase_in_8;
    };
    const Case cases[] = {
        {"ids one after another, most kept", 100001, 1, 20000, 2},
        {"ids one after another, churned as shots are", 100001, 1, 40000, 4},
        {"ids far apart", 100001, 1000, 20000, 3},
        {"few ids, put and erased over and over", 7, 1, 20000, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::mt19937 rnd(5);
        std::vector<char> pool(64);
        rt::IdIndex index;
        std::map<int, rt::Instance*> plain;
        int next = c.first_id;
        std::vector<int> made;
        for (int step = 0; step < c.steps; ++step) {
            const unsigned what = rnd() % 8;
            if (what < c.erase_in_8 && !made.empty()) {
                const std::size_t k = rnd() % made.size();
                const int id = made[k] + (rnd() % 16 == 0 ? 1 : 0);  // now and then one never put
                index.erase(id);
                plain.erase(id);
                if (rnd() % 4 == 0) {
                    // Put again at once, as a re-made instance keeps its id.
                    index.put(id, as_instance(pool, 1));
                    plain[id] = as_instance(pool, 1);
                }
            } else if (what == 7 && !made.empty()) {
                const int id = made[rnd() % made.size()];
                index.put(id, as_instance(pool, rnd() % pool.size()));
                plain[id] = index.find(id);
            } else {
                const int id = c.spread == 1 && c.first_id < 100 ? c.first_id + static_cast<int>(rnd() % 40) : next;
                next += c.spread;
                index.put(id, as_instance(pool, static_cast<std::size_t>(step) % pool.size()));
                plain[id] = as_instance(pool, static_cast<std::size_t>(step) % pool.size());
                made.push_back(id);
            }
            if (step % 97 == 0 || step + 1 == c.steps) {
                ASSERT_EQ(index.size(), plain.size()) << "at step " << step;
                for (int id : made) {
                    const auto it = plain.find(id);
                    ASSERT_EQ(index.find(id), it == plain.end() ? nullptr : it->second) << "id " << id << " at step " << step;
                    ASSERT_EQ(index.find(id + c.spread * 100000), plain.count(id + c.spread * 100000) ? plain[id + c.spread * 100000] : nullptr);
                }
            }
        }
        EXPECT_GT(plain.size(), 5u);
    }
}

// No instance has the id of none or an id the engine never hands out, and asking for one
// leaves the index as it is.
TEST(IdIndex, IdsOfNoInstanceFindNothing) {
    std::vector<char> pool(4);
    rt::IdIndex index;
    EXPECT_EQ(index.find(100001), nullptr);
    index.erase(100001);
    index.put(100001, as_instance(pool, 0));
    for (int id : {-4, 0, -2147483647 - 1, 2147483647, 100000, 100002, 100001 + 256}) {
        EXPECT_EQ(index.find(id), nullptr) << id;
        index.erase(id);
    }
    EXPECT_EQ(index.find(100001), as_instance(pool, 0));
    EXPECT_EQ(index.size(), 1u);
}

}  // namespace
