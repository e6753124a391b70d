#pragma once
// Distance falloff of positional sounds: full up to the reference distance, then an inverse-
// distance curve bent so that it reaches exactly 0 at the maximum distance. A plain inverse-
// distance law never reaches 0, and with a negative falloff factor it grows with distance and
// divides by zero; this keeps its shape near the sound and gives a hard edge where sounds stop.
#include <cmath>

namespace rt {

inline double falloff_gain(double distance, double reference, double maximum) {
    if (!(distance > reference)) return 1.0;  // also NaN distances: better loud than lost
    if (!(maximum > reference) || distance >= maximum) return 0.0;
    if (reference <= 0) return 1.0 - distance / maximum;
    double at_max = reference / maximum;
    return (reference / distance - at_max) / (1.0 - at_max);
}

}  // namespace rt
