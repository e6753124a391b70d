#include "runtime/core/value.hpp"
