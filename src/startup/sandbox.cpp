/*
 * Declares the two kinds; their behaviour is inline in the header.
 */
#include "startup/sandbox.hpp"

namespace zw {

RT_KIND(sandboxball, rt::Instance);
RT_KIND(sandboxspawner, rt::Instance);

}  // namespace zw
