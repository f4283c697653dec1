/*
 * Checks the arithmetic behind the painted background against fixed pixel values, without opening
 * a window. Small helpers build a new figure for a given area, run it from the left edge to the
 * right or until it has no more passes, and collect the points for the tests to compare. The curve
 * is asked for a given x, while the noise and the square wave advance with each call and so must
 * be read in order from a new object. Most checks use a 640 by 480 area; the last two use a tiny
 * and a shifted one to show which results depend on size and position.
 */
#include <gtest/gtest.h>

#include <vector>

#include "ui/background_picture.h"

namespace vl::testing {
namespace {

const os::Rect kScreen{0, 0, 640, 480};

std::vector<Point> Curve(const os::Rect& area) {
    CurveFigure curve(area);
    std::vector<Point> points;
    // The right edge is included, so an area 640 wide gives 641 points.
    for (int x = area.left; x <= area.right; ++x)
        points.push_back(curve.at(x));
    return points;
}

std::vector<Point> Noise(const os::Rect& area) {
    // The figure carries its generator from one call to the next, so it is made anew here and
    // asked for each x once, from left to right.
    NoiseFigure noise(area);
    std::vector<Point> points;
    for (int x = area.left; x <= area.right; ++x)
        points.push_back(noise.next(x));
    return points;
}

std::vector<SquareWavePass> Wave(const os::Rect& area) {
    SquareWaveFigure wave(area);
    std::vector<SquareWavePass> passes;
    SquareWavePass pass;
    // The same pass object is refilled on each round and copied into the vector; a false return
    // ends the wave.
    while (wave.next(pass))
        passes.push_back(pass);
    return passes;
}

void ExpectPoint(const Point& p, int x, int y) {
    EXPECT_EQ(p.x, x);
    EXPECT_EQ(p.y, y) << "at x " << x;
}

// The .5 inputs tell this rule from the usual ones: rounding halves up would turn 190.5 into 191,
// and rounding them away from zero would turn -12.5 into -13.
TEST(BackgroundPictureTest, RoundingTakesHalvesToTheEvenInteger) {
    EXPECT_EQ(RoundHalfEven(191.5), 192);
    EXPECT_EQ(RoundHalfEven(190.5), 190);
    EXPECT_EQ(RoundHalfEven(-12.5), -12);
    EXPECT_EQ(RoundHalfEven(-12.6), -13);
    EXPECT_EQ(RoundHalfEven(37.4999), 37);
}

TEST(BackgroundPictureTest, GradientRowsAtTheScreenSize) {
    struct Row {
        int y;
        Colour colour;
    };
    // Row 240 is halfway down: red and green reach 64, and blue lies at 191.5 between 128 and 255,
    // which rounds to the even 192. Row 1 moves each channel by less than half a step and so still
    // shows the top colour.
    for (const Row& row : {Row{0, MakeColour(0, 0, 128)}, Row{1, MakeColour(0, 0, 128)},
                           Row{240, MakeColour(64, 64, 192)}, Row{479, MakeColour(128, 128, 255)}})
        EXPECT_EQ(GradientRowColour(row.y, 480), row.colour) << "row " << row.y;
    EXPECT_EQ(LerpColour(kGradientTop, kGradientBottom, 0.0), kGradientTop);
    EXPECT_EQ(LerpColour(kGradientTop, kGradientBottom, 1.0), kGradientBottom);
}

TEST(BackgroundPictureTest, ColoursAreStoredRedInTheLowestByte) {
    // The blue 128 (0x80) lands in the third byte from the bottom, the order of a Windows COLORREF
    // and not of an RRGGBB value.
    EXPECT_EQ(kGradientTop, 0x00800000u);
    EXPECT_EQ(kGradientBottom, 0x00FF8080u);
    EXPECT_EQ(kCurveColour, 0x00FF8050u);
    EXPECT_EQ(kNoiseColour, 0x00500000u);
    EXPECT_EQ(kTitleColour, 0x00FFFFFFu);
}

TEST(BackgroundPictureTest, TitleFontSizesFollowTheScreenWidth) {
    // The sizes are the width times 3/64: 640 gives 30, 1024 gives 48.
    struct Size {
        int width, points;
    };
    // 800 and 864 land on halves: 37.5 goes up to 38, 40.5 down to 40.
    for (const Size& s : {Size{640, 30}, Size{800, 38}, Size{864, 40}, Size{1024, 48},
                          Size{1280, 60}, Size{1600, 75}})
        EXPECT_EQ(TitleFontPoints(s.width), s.points) << s.width;
}

TEST(BackgroundPictureTest, CurveAtTheScreenSize) {
    const std::vector<Point> curve = Curve(kScreen);
    ASSERT_EQ(curve.size(), 641u);
    ExpectPoint(curve[0], 0, 190);
    ExpectPoint(curve[1], 1, 190);
    ExpectPoint(curve[2], 2, 190);
    ExpectPoint(curve[448], 448, 60);
    ExpectPoint(curve[640], 640, 428);
    // The resonance peak: y 57, the smallest of the curve, exactly for x 436 to 442.
    for (const Point& p : curve) {
        // Both ends of the flat top are pinned: x 435 and 443 must already lie lower on the
        // screen, which means a larger y.
        if (p.x >= 436 && p.x <= 442)
            EXPECT_EQ(p.y, 57) << "at x " << p.x;
        else
            EXPECT_GT(p.y, 57) << "at x " << p.x;
    }
}

TEST(BackgroundPictureTest, NoiseLineAtTheScreenSize) {
    const std::vector<Point> noise = Noise(kScreen);
    ASSERT_EQ(noise.size(), 641u);
    // Each value depends on the draws before it, so one draw more or less would shift the rest of
    // the line; the point at 640 shows that the sequence holds to the end.
    ExpectPoint(noise[0], 0, 359);
    ExpectPoint(noise[1], 1, 408);
    ExpectPoint(noise[2], 2, 392);
    ExpectPoint(noise[3], 3, 358);
    ExpectPoint(noise[640], 640, 323);
    // Every paint starts the generator again.
    ExpectPoint(Noise(kScreen)[1], 1, 408);
}

TEST(BackgroundPictureTest, SquareWaveAtTheScreenSize) {
    const std::vector<SquareWavePass> wave = Wave(kScreen);
    ASSERT_EQ(wave.size(), 20u);
    struct Expected {
        int pass;
        Point a, b, c;
    };
    // In pass 0, a to b is a step of (35, 27) and b to c one of (53, -71). Pass 1 repeats the
    // first step and then turns back by (-53, 70), so the wave alternates sides. Rounding each
    // corner by itself accounts for differences of one pixel.
    for (const Expected& e :
         {Expected{0, {-26, -13}, {9, 14}, {62, -57}}, Expected{1, {62, -57}, {97, -30}, {44, 40}},
          Expected{19, {695, 418}, {730, 445}, {678, 515}}}) {
        SCOPED_TRACE(e.pass);
        ExpectPoint(wave[e.pass].a, e.a.x, e.a.y);
        ExpectPoint(wave[e.pass].b, e.b.x, e.b.y);
        ExpectPoint(wave[e.pass].c, e.c.x, e.c.y);
    }
    // Each pass starts where the previous one ended.
    for (std::size_t i = 1; i < wave.size(); ++i) {
        EXPECT_EQ(wave[i].a.x, wave[i - 1].c.x) << i;
        EXPECT_EQ(wave[i].a.y, wave[i - 1].c.y) << i;
    }
}

TEST(BackgroundPictureTest, ATinyAreaStillGetsTwoPointsPerCurveAndTheWholeWave) {
    // Edges 0 and 1 are both visited, hence two points. The number of wave passes does not depend
    // on the size.
    const os::Rect tiny{0, 0, 1, 1};
    EXPECT_EQ(Curve(tiny).size(), 2u);
    EXPECT_EQ(Noise(tiny).size(), 2u);
    EXPECT_EQ(Wave(tiny).size(), 20u);
    EXPECT_EQ(GradientRowColour(0, 1), kGradientTop);
}

TEST(BackgroundPictureTest, AnAreaAwayFromTheOriginShiftsTheFigures) {
    // The curve and the noise follow the area's edges; the wave's x starts from 0 but its far
    // end follows the left edge.
    const os::Rect shifted{100, 50, 740, 530};
    // At the origin the first points have y 190 and 359; a top edge of 50 moves them to 240 and
    // 409. The x passed in is absolute, not relative to the area.
    ExpectPoint(CurveFigure(shifted).at(100), 100, 240);
    ExpectPoint(NoiseFigure(shifted).next(100), 100, 409);
    const std::vector<SquareWavePass> wave = Wave(shifted);
    ASSERT_EQ(wave.size(), 20u);
    // In the unshifted area this corner is at 730, that is 704 + 26; the left edge of 100 moves it
    // to 830.
    EXPECT_EQ(wave[19].b.x, 804 + 26);
}

}  // namespace
}  // namespace vl::testing
