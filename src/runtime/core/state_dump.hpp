#pragma once
// A state dump that keeps the instances of a few kinds only: a run that reads those kinds on many
// frames need not write (and its reader need not read) every instance of the room on each.
#include <nlohmann/json.hpp>
#include <set>
#include <string>

namespace rt {

class Engine;

// Engine::dump_state() with only the instances whose kind is named in `kinds` (the kind itself,
// not the kinds made from it), and those names under "kinds", so that a reader can tell a kind
// left out from a kind with no instance.
nlohmann::json dump_state_of(const Engine& engine, const std::set<std::string>& kinds);

}  // namespace rt
