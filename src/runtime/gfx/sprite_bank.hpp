#pragma once
// The sprites: what the core needs to know of each (SpriteInfo) and its pictures. Rows come from
// the asset table (data/sprites.json); each row's pictures are generated as readable placeholders,
// and a PNG strip named after the sprite in the art folder replaces them.
//
// The table: {"sprites": [row, ...]}, one row per sprite:
//   {"name": "coin", "frames": 8, "size": [w, h], "origin": [x, y], "mask": M, "speed": 1,
//    "look": {"role": "pickup", "colour": "#rrggbb", "shape": "ellipse", "letters": "CN"}}
// M is "rect", "ellipse", "precise" (box: the whole picture) or an explicit box [l, t, r, b],
// inclusive. Missing fields: 1 frame, 1 x 1, origin at the centre, rect mask, speed 1.
// The look (see placeholder.hpp) may add "accent" (a colour), "labels" (words per frame), "lit"
// (highlighted frame numbers) and "pieces" (terrain and trim pieces per frame).
// Art: ART_DIR/<name>.png, a horizontal strip of `frames` pictures; a strip of another size is
// resized to frames x w by h, since collisions and origins follow the table.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "runtime/core/services.hpp"
#include "runtime/gfx/image.hpp"
#include "runtime/gfx/placeholder.hpp"

namespace rt {

class SpriteBank : public SpriteCatalog {
public:
    struct LoadReport {
        int sprites = 0;          // rows taken from the table
        int from_art = 0;         // of which the art folder supplied the pictures
        std::vector<std::string> problems;  // rows skipped, art that could not be used
    };

    // Reads the table and builds every row's pictures. A missing or damaged table gives an empty
    // bank and a problem line, never an exception. `art_dir` may be empty (no user art).
    LoadReport load_table(const std::string& json_path, const std::string& art_dir = "");
    LoadReport load_table_text(std::string_view json_text, const std::string& art_dir = "");

    // Adds a sprite made at run time (a surface copied into a sprite). A name already in use is
    // taken over by the new sprite. Returns its id.
    int add(SpriteInfo info, std::vector<Image> frames);
    // Removes a sprite made at run time; its id is never given out again.
    void remove(int sprite);

    int find(std::string_view name) const override;
    const SpriteInfo* info(int sprite) const override;
    // The picture of frame ⌊subimg⌋, wrapped into the sprite's frames; nullptr for no sprite.
    const Image* frame(int sprite, double subimg) const;
    int frame_count(int sprite) const;
    // All frames, for building a font from a glyph strip; nullptr for no sprite.
    const std::vector<Image>* frames(int sprite) const;
    // The smallest area of frame ⌊subimg⌋ that holds all its visible pixels (left, top, right and
    // bottom, the last two exclusive); an empty area for a frame with none. Nothing for no sprite.
    struct Area {
        int left = 0, top = 0, right = 0, bottom = 0;
    };
    std::optional<Area> visible_area(int sprite, double subimg) const;
    // What frame ⌊subimg⌋'s texels come to, worked out once each time its picture is made or
    // replaced, so that draws can leave out what paints nothing. Nothing for no sprite.
    struct Texels {
        bool clear = true;  // every texel is zero: no opacity and no light
        Area box;           // visible_area()
    };
    const Texels* texels(int sprite, double subimg) const;
    // What a draw of frame ⌊subimg⌋ needs, found at once; all null for no sprite.
    struct Drawn {
        const SpriteInfo* info = nullptr;
        const Image* picture = nullptr;
        const Texels* texels = nullptr;
    };
    Drawn drawn(int sprite, double subimg) const;
    const SpriteLook* look(int sprite) const;
    int size() const { return static_cast<int>(entries_.size()); }

private:
    struct Entry {
        bool alive = false;
        SpriteInfo info;
        SpriteLook look;
        // Placeholders are painted frame by frame when first drawn, so start-up does not pay for
        // hundreds of pictures a session may never show, nor a frame for all of a strip's pictures.
        mutable std::vector<std::uint8_t> unpainted;  // by frame; empty once all are painted
        mutable std::vector<Image> frames;
        // Of the frames, made with each picture: whoever writes a frame's pixels makes its anew.
        mutable std::vector<Texels> texels;
    };
    const Entry& painted(int sprite) const;
    const Image& painted_frame(const Entry& e, std::size_t k) const;
    // The frame ⌊subimg⌋ wrapped into the sprite's frames; -1 for no sprite.
    long long frame_index(int sprite, double subimg) const;
    std::vector<Entry> entries_;
    std::unordered_map<std::string, int> by_name_;
};

}  // namespace rt
