// Maths with angles in degrees.
#include <cmath>
#include <numbers>

#include "platform/platform.h"

namespace {
constexpr double kRadPerDeg = std::numbers::pi / 180.0;
}

double sin_degrees(double degrees) { return std::sin(degrees * kRadPerDeg); }
double cos_degrees(double degrees) { return std::cos(degrees * kRadPerDeg); }
double atan2_degrees(double y, double x) { return std::atan2(y, x) / kRadPerDeg; }
double sqrt_double(double v) { return std::sqrt(v); }
double pow_double(double base, double exponent) { return std::pow(base, exponent); }
