#pragma once
// A cat standing on a long floor with its arm, a mixer nobody hears and the camera object (whose
// HUD wheel positions the arm pushes). Without an audio device no voice ever ends, so a test that
// hushes the mixer before a frame hears exactly the sounds that frame started.
#include <set>
#include <string>
#include <vector>

#include "cat_fixture.hpp"
#include "players/catarm.hpp"
#include "players/cats.hpp"
#include "players/playerbullet.hpp"
#include "players/shootfx.hpp"
#include "runtime/audio/mixer.hpp"
#include "runtime/audio/sound_bank.hpp"
#include "view/guicontrol.hpp"

namespace zw_test {

class ArmRoom : public CatRoom {
public:
    explicit ArmRoom(rt::KindRegistry& kinds = rt::KindRegistry::global()) : ArmRoom("catroom", kinds) {}
    explicit ArmRoom(const std::string& room, rt::KindRegistry& kinds = rt::KindRegistry::global())
        : CatRoom(1440, 352, room, kinds), bank(rt::SoundBank::Options{"", false, 22050}), mixer(bank) {
        std::string error;
        EXPECT_TRUE(bank.load_table(rt::data_dir() + "/sounds.json", &error)) << error;
        engine->audio = &mixer;
        zw::PlayerGlobals& p = zw::glob().p[0];
        p.wpn[1] = rt::Value("pistol");
        p.amo[1] = rt::Value("default");
        block(0, 200, 90, 1);
        cam = engine->create<zw::guicontrol>(0, 0)->id();
        cat(700, 193);
        frame();  // the arm takes its first step
    }
    ~ArmRoom() { engine->audio = nullptr; }

    zw::catarm* arm(int player = 0) const { return zw::cat_arm(*engine, player); }
    std::vector<zw::catshootfx*> muzzles(int player = 0) const {
        std::vector<zw::catshootfx*> out;
        for (rt::Instance* i : engine->instances_of(zw::cat_kinds(player).muzzle()))
            out.push_back(static_cast<zw::catshootfx*>(i));
        return out;
    }
    std::vector<zw::playerbullet*> bullets() const { return engine->all<zw::playerbullet>(); }
    zw::guicontrol* camera() const { return engine->get<zw::guicontrol>(cam); }

    // Runs the frames with the buttons as the test set them; the frames (counted from 1) on which
    // the arm fired, each shot known by a muzzle not seen before.
    std::vector<int> shot_frames(int frames) {
        std::vector<int> out;
        for (zw::catshootfx* m : muzzles()) seen_.insert(m->id());
        for (int f = 1; f <= frames; ++f) {
            frame();
            bool shot = false;
            for (zw::catshootfx* m : muzzles()) shot |= seen_.insert(m->id()).second;
            if (shot) out.push_back(f);
        }
        return out;
    }

    void hush() { mixer.stop_all(); }
    bool heard(const char* sound) const { return mixer.is_sound_playing(bank.find(sound)); }
    // The frame is run after the mixer is hushed, so only this frame's sounds are heard after it.
    void quiet_frame() {
        hush();
        frame();
    }

    rt::SoundBank bank;
    rt::Mixer mixer;
    int cam = rt::kNoone;

private:
    std::set<int> seen_;
};

}  // namespace zw_test
