#include "enemies/forest/bosstank1.hpp"

namespace zw {

RT_KIND(bosstank1, rt::Instance);

}  // namespace zw
