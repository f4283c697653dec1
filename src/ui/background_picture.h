// The arithmetic of the background window's picture: the gradient's row colours, the points of
// the resonance curve, the noise line and the square wave, and the title's size. The drawing
// itself (background_window_win32.cpp) only hands these points to the platform's lines.
//
// Everything is computed in double precision and rounded to the nearest integer with halves
// going to the even one, so that the picture is the same on every platform that has IEEE
// doubles.
#pragma once

#include <cstdint>

#include "platform/windows.h"

namespace vl {

// Colours as the platform stores them: red in the lowest byte, 0x00BBGGRR.
using Colour = std::uint32_t;
constexpr Colour MakeColour(int r, int g, int b) {
    return static_cast<Colour>(r) | (static_cast<Colour>(g) << 8) | (static_cast<Colour>(b) << 16);
}
constexpr int RedOf(Colour c) {
    return static_cast<int>(c & 0xFF);
}
constexpr int GreenOf(Colour c) {
    return static_cast<int>((c >> 8) & 0xFF);
}
constexpr int BlueOf(Colour c) {
    return static_cast<int>((c >> 16) & 0xFF);
}

constexpr Colour kGradientTop = MakeColour(0, 0, 128);
constexpr Colour kGradientBottom = MakeColour(128, 128, 255);
constexpr Colour kCurveColour = MakeColour(80, 128, 255);
constexpr Colour kNoiseColour = MakeColour(0, 0, 80);  // also the square wave
constexpr Colour kTitleShadowColour = MakeColour(0, 0, 0);
constexpr Colour kTitleColour = MakeColour(255, 255, 255);

constexpr int kCurvePenWidth = 1;
constexpr int kNoisePenWidth = 1;
constexpr int kSquareWavePenWidth = 2;

// Where the title's two copies are drawn, whatever the screen size.
constexpr int kTitleShadowX = 13;
constexpr int kTitleShadowY = 8;
constexpr int kTitleX = 10;
constexpr int kTitleY = 5;

struct Point {
    int x;
    int y;
};

// The nearest integer, halves to the even one (the default rounding of IEEE arithmetic).
int RoundHalfEven(double v);

// Channel by channel (1 - t) * a + t * b, rounded.
Colour LerpColour(Colour a, Colour b, double t);

// The colour of row y of a picture of the given height (t = y / height).
Colour GradientRowColour(int y, int height);

// The title font's size in points for a screen of the given width: 30 points at 640 pixels.
int TitleFontPoints(int screenWidth);

// The logarithm of a two-pole low-pass response (corner k, damping 0.4) over a logarithmic
// frequency axis from e^0 at the left edge to e^3 at the right edge: flat at 0.6 of the height
// above the bottom, a resonance peak at about seven tenths of the width, then a steep fall.
class CurveFigure {
  public:
    explicit CurveFigure(const os::Rect& area);
    // The point drawn for column x (left to right inclusive).
    Point at(int x) const;

  private:
    double left_, width_, base_, scale_;
};

// A line of noise across the lower quarter, from a linear congruential generator that restarts
// at 1 on every paint, so that every repaint draws the same line.
class NoiseFigure {
  public:
    explicit NoiseFigure(const os::Rect& area);
    // The point for column x; the columns must be asked for in order, from the left edge.
    Point next(int x);

  private:
    std::uint32_t state_ = 1;
    double base_, amplitude_;
};

// One half period of the square wave along the diagonal: a stroke along the centre line on one
// side (from a to b), then one across to the other side (from b to c).
struct SquareWavePass {
    Point a, b, c;
};

// The square wave from above the top-left corner to beyond the bottom-right one, twenty half
// periods of 0.05 each; points outside the area are clipped by the platform.
class SquareWaveFigure {
  public:
    explicit SquareWaveFigure(const os::Rect& area);
    // The next pass; false when the wave is complete.
    bool next(SquareWavePass& pass);

  private:
    Point pointAt(double t, double s) const;

    double x0_, y0_, d_;
    double t_ = 0.0;
    double s_ = 0.05;
    bool done_ = false;
};

}  // namespace vl
