#pragma once
// Small rooms built in code for engine tests.
#include <string>
#include <vector>

#include "runtime/core/engine.hpp"

namespace rt_test {

inline rt::RoomDef room(std::string name, std::vector<rt::PlacedInstance> placed = {}, std::string code = "") {
    rt::RoomDef r;
    r.name = std::move(name);
    r.instances = std::move(placed);
    r.code = std::move(code);
    r.view.enabled = true;
    return r;
}

inline rt::RoomTable rooms(std::vector<rt::RoomDef> defs) {
    rt::RoomTable t;
    for (auto& d : defs) t.add(std::move(d));
    return t;
}

// A sprite table in code: every sprite is a box of the given size with its origin at the top left.
class FakeSprites : public rt::SpriteCatalog {
public:
    int add(std::string name, int w, int h, int frames = 1, int xorig = 0, int yorig = 0) {
        rt::SpriteInfo s;
        s.name = std::move(name);
        s.width = w; s.height = h; s.frames = frames; s.xorig = xorig; s.yorig = yorig;
        s.bbox_right = w - 1; s.bbox_bottom = h - 1;
        infos_.push_back(s);
        return static_cast<int>(infos_.size()) - 1;
    }
    int find(std::string_view name) const override {
        for (std::size_t i = 0; i < infos_.size(); ++i) if (infos_[i].name == name) return static_cast<int>(i);
        return -1;
    }
    const rt::SpriteInfo* info(int sprite) const override {
        if (sprite < 0 || sprite >= static_cast<int>(infos_.size())) return nullptr;
        const auto at = static_cast<std::size_t>(sprite);
        return gone_.size() > at && gone_[at] ? nullptr : &infos_[at];
    }
    // Takes a sprite out, as a sprite made at run time is: its number then names none.
    void remove(int sprite) {
        if (sprite < 0 || sprite >= static_cast<int>(infos_.size())) return;
        gone_.resize(infos_.size(), 0);
        gone_[static_cast<std::size_t>(sprite)] = 1;
    }

private:
    std::vector<rt::SpriteInfo> infos_;
    std::vector<char> gone_;
};

}  // namespace rt_test
