#pragma once
// The game with pictures: the sprite table's placeholders drawn by the software renderer into a
// 720 x 352 screen, for tests that look at what a player would see.
#include <string>

#include "game_fixture.hpp"
#include "run/gamecontrol.hpp"
#include "runtime/gfx/drawing_kit.hpp"

namespace zw_test {

struct DrawnGame {
    // `sprite_table`: another table than the shipped one, for tests that change how things look.
    explicit DrawnGame(const std::string& net = "* never\n", const std::string& sprite_table = "")
        : kit(sprite_table.empty() ? rt::data_dir() + "/sprites.json" : sprite_table, 720, 352), game(net) {
        kit.attach(*game.engine);
    }
    ~DrawnGame() { kit.detach(*game.engine); }

    // Enters the room with one player and runs until its level is live, then `extra` frames more.
    void live(const std::string& room, int extra = 2) {
        zw::glob().players = 1;
        game.start(room);
        for (int i = 0; i < 400; ++i) {
            game.run(1);
            const zw::gamecontrol* gc = game.engine->first<zw::gamecontrol>();
            if (gc && gc->finished2 == 1) break;
        }
        game.run(extra);
    }

    rt::DrawingKit kit;
    rt::SpriteBank& bank = kit.bank;
    rt::Renderer& renderer = kit.renderer;
    rt::RendererFrameDrawing& frames = kit.frames;
    Game game;
};

}  // namespace zw_test
