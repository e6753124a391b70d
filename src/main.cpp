/*
 * Passes the game's setup to the runtime, whose result becomes the exit code.
 */
#include "runtime/app/runner.hpp"
#include "startup/game.hpp"

int main(int argc, char** argv) { return rt::run_app(argc, argv, zw::game_setup()); }
