#include "levels/generator.hpp"

namespace zw {

void run_room_generator(rt::Engine&) {}

}  // namespace zw
