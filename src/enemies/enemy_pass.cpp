#include "enemies/enemy_pass.hpp"

#include <array>

#include "enemies/enemy_die.hpp"
#include "enemies/enemyparent.hpp"
#include "enemies/forest/gunsquid.hpp"
#include "enemies/forest/machinegunwithlegs.hpp"
#include "enemies/forest/slime.hpp"
#include "enemies/forest/squidonfire.hpp"
#include "enemies/forest/tear.hpp"
#include "enemies/forest/toast.hpp"
#include "enemies/forest/toaster.hpp"
#include "enemies/forest/zombi.hpp"
#include "game/by_name.hpp"
#include "game/globals.hpp"
#include "game/pending_kinds.hpp"
#include "levels/hazards/forestfire.hpp"
#include "players/cats.hpp"
#include "run/gamecontrol.hpp"
#include "runtime/collision/space.hpp"

namespace zw {

namespace {

using G = Group;
using D = Death;

// The stepped kinds. Rows keep the order in which their blocks run; a zone's kinds fill in their
// `block` (and the astrogator its `dies`) as they are built.
const std::array kKinds = {
    // jungle
    PassKind{G::jungle, &kind_for<forestfire>, D::none, 0, 0, &forestfire::pass_step},
    PassKind{G::jungle, &kind_for<slime>, D::last, 75, 0.7, &slime::block},
    PassKind{G::jungle, &kind_for<gunsquid>, D::last, 175, 1, &gunsquid::block},
    PassKind{G::jungle, &kind_for<zombi>, D::last, 100, 1.3, &zombi::block},
    PassKind{G::jungle, &kind_for<squidonfire>, D::last, 200, 2.4, &squidonfire::block},
    PassKind{G::jungle, &kind_for<toaster>, D::last, 150, 1, &toaster::block},
    PassKind{G::jungle, &kind_for<toast>, D::last, 75, 1, &toast::block},
    PassKind{G::jungle, &kind_for<tear>, D::none, 0, 0, &tear::block},
    PassKind{G::jungle, &kind_for<machinegunwithlegs>, D::last, 115, 1.2, &machinegunwithlegs::block},
    // sewers
    PassKind{G::sewers, &pending_kind<pending::turtle>, D::last, 120, 0.7},
    PassKind{G::sewers, &pending_kind<pending::binbo>, D::last, 125, 1},
    PassKind{G::sewers, &pending_kind<pending::puppy>, D::last, 50, 0.6},
    PassKind{G::sewers, &pending_kind<pending::pukeclaw>, D::last, 200, 1.4},
    PassKind{G::sewers, &pending_kind<pending::frog>, D::first, 185, 0.6},
    // Pays its own coins by its size and splits; its `dies` comes with it.
    PassKind{G::sewers, &pending_kind<pending::astrogator>, D::first, 0, 1},
    PassKind{G::sewers, &pending_kind<pending::shrimp>, D::last, 120, 0.8},
    PassKind{G::sewers, &pending_kind<pending::crtwithlegs>, D::last, 220, 1.8},
    PassKind{G::sewers, &pending_kind<pending::squidrocket>, D::last, 99, 2},
    // hell
    PassKind{G::hell, &pending_kind<pending::cannon>, D::first, 235, 1.7},
    PassKind{G::hell, &pending_kind<pending::chickenrocket>, D::none},
    PassKind{G::hell, &pending_kind<pending::potatoe>, D::first, 125, 1},
    PassKind{G::hell, &pending_kind<pending::yaehgurtman>, D::first, 250, 2},
    PassKind{G::hell, &pending_kind<pending::hector>, D::first, 300, 3},
    PassKind{G::hell, &pending_kind<pending::hectorbody>, D::none},
    PassKind{G::hell, &pending_kind<pending::flyingfrog>, D::first, 200, 2.4},
    PassKind{G::hell, &pending_kind<pending::ship>, D::first, 225, 1.45},
    PassKind{G::hell, &pending_kind<pending::shipchickenrocket>, D::none},
    PassKind{G::hell, &pending_kind<pending::shipenemybullet>, D::none},
    PassKind{G::hell, &pending_kind<pending::rudolph>, D::first, 175, 1},
    // city
    PassKind{G::city, &pending_kind<pending::walrider>, D::last, 10, 1},
    PassKind{G::city, &pending_kind<pending::walblood>, D::none},
    PassKind{G::city, &pending_kind<pending::husklazer>, D::none},
    PassKind{G::city, &pending_kind<pending::husk>, D::first, 10, 1.4},
    // Pays one coin and a small explosion of its own when it touches a cat; never `enemy_die`.
    PassKind{G::city, &pending_kind<pending::insect>, D::none},
    PassKind{G::city, &pending_kind<pending::flesh>, D::last, 10, 1},
};

// One kind's block on every instance it has when its turn comes, in instance order. Instances
// made during the loop wait for the next frame; those removed earlier in it are skipped.
void run_kind(EnemyPass& pass, const PassKind& k) {
    const rt::Kind* kind = k.kind(pass.e);
    if (!kind || !pass.e.first(kind)) return;
    for (rt::Instance* inst : pass.e.instances_of(kind)) {
        if (!inst->alive() || !inst->active()) continue;
        // A kind whose death test stands first still runs the rest of its block in the frame it
        // dies, as a handler that removes its own instance finishes its steps; its block must not
        // hold on to the instance beyond that.
        if (k.death == Death::first) death_test(pass, k, *inst);
        if (k.block) k.block(pass, *inst);
        if (k.death == Death::last && inst->alive()) death_test(pass, k, *inst);
    }
}

}  // namespace

std::span<const PassKind> pass_kinds() { return kKinds; }

rt::Instance* EnemyPass::enemy_touching(const rt::Instance& self) {
    const rt::Space& s = e.space();
    if (!gathered_) {
        gathered_ = true;
        if (const rt::Kind* k = kind_for<enemyparent>(e))
            for (rt::Instance* i : e.instances_of(k))
                if (i->alive() && i->active()) family_.push_back({s.box(*i), i});
    }
    const rt::Box b = s.box(self);
    if (b.empty()) return nullptr;
    for (const Member& m : family_) {
        if (m.box.empty() || m.box.right < b.left || m.box.left > b.right || m.box.bottom < b.top ||
            m.box.top > b.bottom)
            continue;
        if (m.inst != &self && m.inst->alive() && s.meet(self, *m.inst)) return m.inst;
    }
    return nullptr;
}

bool group_runs(Group g, std::string_view world, std::string_view room) {
    switch (g) {
        case Group::jungle: return world == "jungle" || room == "box" || room == "test" || room == "howtozwomp";
        case Group::sewers: return world == "sewers" || room == "box";
        case Group::hell: return world == "hell" || room == "box";
        case Group::city: return world == "city";
    }
    return false;
}

bool death_test(EnemyPass& pass, const PassKind& k, rt::Instance& inst) {
    auto* en = dynamic_cast<enemyparent*>(&inst);
    if (!en || !en->alive() || en->hp > 0) return false;
    if (k.dies) k.dies(pass, *en);
    else enemy_die(*en, k.coins, k.scale);
    return true;
}

void enemy_pass(rt::Engine& e) {
    if (!level_live(e)) return;
    EnemyPass pass{e, cat_body(e, 0) != nullptr, cat_body(e, 1) != nullptr, e.room_name() == "box"};
    const std::string& world = glob().world;
    const std::string& room = e.room_name();
    for (Group g : {Group::jungle, Group::sewers, Group::hell, Group::city}) {
        if (!group_runs(g, world, room)) continue;
        for (const PassKind& k : kKinds)
            if (k.group == g) run_kind(pass, k);
    }
}

}  // namespace zw
