#pragma once

// Internal to the band engine (varno_bands).

namespace bands {

inline constexpr double kMmPerInch = 25.4;
inline constexpr double kPointsPerInch = 72.0;

constexpr double pointsToMm(double points) {
    return points * kMmPerInch / kPointsPerInch;
}
constexpr double mmToPoints(double mm) {
    return mm * kPointsPerInch / kMmPerInch;
}

} // namespace bands
