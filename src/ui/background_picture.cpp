#include "ui/background_picture.h"

#include <cmath>

namespace vl {
namespace {

// The corner of the low-pass, e^k with k one unit in the last place below 2.1, and its damping,
// one unit below 0.4: the constants the picture was designed with, to the last bit.
constexpr double kCornerExponent = 0x1.0CCCCCCCCCCCCp+1;  // 2.0999999999999996
constexpr double kDamping = 0x1.9999999999998p-2;         // 0.3999999999999999
constexpr double kWaveStep = 0.05;

double Height(const os::Rect& r) {
    return static_cast<double>(r.bottom - r.top);
}
double Width(const os::Rect& r) {
    return static_cast<double>(r.right - r.left);
}

}  // namespace

int RoundHalfEven(double v) {
    // nearbyint rounds in the current mode, which the program never changes from the default
    // of rounding to nearest with ties to even.
    return static_cast<int>(std::nearbyint(v));
}

Colour LerpColour(Colour a, Colour b, double t) {
    auto channel = [t](int x, int y) { return RoundHalfEven((1.0 - t) * x + t * y); };
    return MakeColour(channel(RedOf(a), RedOf(b)), channel(GreenOf(a), GreenOf(b)),
                      channel(BlueOf(a), BlueOf(b)));
}

Colour GradientRowColour(int y, int height) {
    return LerpColour(kGradientTop, kGradientBottom, static_cast<double>(y) / height);
}

int TitleFontPoints(int screenWidth) {
    return RoundHalfEven(30.0 * screenWidth * 0.0015625);
}

CurveFigure::CurveFigure(const os::Rect& area)
    : left_(area.left),
      width_(Width(area)),
      base_(area.bottom - 0.6 * Height(area)),
      scale_(0.3 * Height(area)) {}

Point CurveFigure::at(int x) const {
    const double k = std::exp(kCornerExponent);
    const double e = std::exp((x - left_) / width_ * 3);
    const double a = k * k - e * e;
    const double b = k * e * kDamping;
    const double v = std::log((k * k) / std::sqrt(a * a + b * b));
    return {x, RoundHalfEven(base_ - scale_ * v)};
}

NoiseFigure::NoiseFigure(const os::Rect& area)
    : base_(area.bottom - 0.25 * Height(area)), amplitude_(0.1 * Height(area)) {}

Point NoiseFigure::next(int x) {
    state_ = state_ * 22695477u + 1u;  // modulo 2^32; advanced before use
    const std::int64_t signedState = state_ < 0x80000000u
                                         ? static_cast<std::int64_t>(state_)
                                         : static_cast<std::int64_t>(state_) - 0x100000000LL;
    const double r = static_cast<double>(signedState) * 0x1p-31;  // -1 <= r < 1
    return {x, RoundHalfEven(base_ - r * amplitude_)};
}

SquareWaveFigure::SquareWaveFigure(const os::Rect& area)
    : x0_(1.1 * Width(area) + area.left),
      y0_(area.top - 0.1 * Height(area)),
      d_(area.bottom - y0_) {}

// The centre line runs from (0, y0) at t = 0 to (x0, bottom) at t = 1; s moves the point along
// the perpendicular (-d, x0).
Point SquareWaveFigure::pointAt(double t, double s) const {
    return {RoundHalfEven(x0_ * t - d_ * s), RoundHalfEven(y0_ + d_ * t + x0_ * s)};
}

bool SquareWaveFigure::next(SquareWavePass& pass) {
    if (done_) return false;
    pass.a = pointAt(t_, s_);
    t_ += kWaveStep;  // accumulated: twenty steps give 1.0000000000000002, so twenty passes
    pass.b = pointAt(t_, s_);
    s_ = -s_;
    pass.c = pointAt(t_, s_);
    done_ = !(t_ <= 1.0);
    return true;
}

}  // namespace vl
