// The background window under Wine: its class and behaviour, and its picture painted into a
// 640 by 480 memory bitmap, compared pixel by pixel with the figures' arithmetic.
#include <windows.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "ui/background_picture.h"
#include "ui/background_window.h"
#include "ui/background_window_win32.h"
#include "win32/ui_support.h"

namespace vl::testing {
namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;
constexpr COLORREF kUnpainted = RGB(255, 0, 255);

// A 32-bit top-down bitmap in a memory context, filled with a colour the picture never uses.
class MemoryPicture {
  public:
    MemoryPicture(int width, int height) : width_(width), height_(height) {
        dc_ = CreateCompatibleDC(nullptr);
        BITMAPINFO info = {};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = width;
        info.bmiHeader.biHeight = -height;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        bitmap_ = CreateDIBSection(dc_, &info, DIB_RGB_COLORS, reinterpret_cast<void**>(&bits_),
                                   nullptr, 0);
        old_ = SelectObject(dc_, bitmap_);
        for (int i = 0; i < width * height; ++i)
            bits_[i] = 0x00FF00FF;
    }
    ~MemoryPicture() {
        SelectObject(dc_, old_);
        DeleteObject(bitmap_);
        DeleteDC(dc_);
    }
    HDC dc() const { return dc_; }
    COLORREF at(int x, int y) const {
        GdiFlush();
        const std::uint32_t p = bits_[y * width_ + x];
        return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
    }
    bool same(const MemoryPicture& other) const {
        GdiFlush();
        return std::memcmp(bits_, other.bits_, sizeof(std::uint32_t) * width_ * height_) == 0;
    }

  private:
    int width_, height_;
    HDC dc_;
    HBITMAP bitmap_;
    HGDIOBJ old_;
    std::uint32_t* bits_ = nullptr;
};

// A box around a figure's stroke, for telling which pixels it may have touched.
struct Box {
    int left, top, right, bottom;  // inclusive
    bool holds(int x, int y) const { return x >= left && x <= right && y >= top && y <= bottom; }
};

Box Around(Point a, Point b, int margin) {
    return {std::min(a.x, b.x) - margin, std::min(a.y, b.y) - margin, std::max(a.x, b.x) + margin,
            std::max(a.y, b.y) + margin};
}

// One window for the suite: under Wine without a window manager, taking a full-screen window
// down waits two seconds for a manager to answer.
class BackgroundWindowTest : public Win32UiTest {
  protected:
    static void SetUpTestSuite() {
        PrepareEntryState();
        CreateBackgroundWindow();
        shared = static_cast<HWND>(State().backgroundWindow);
    }
    static void TearDownTestSuite() {
        PrepareEntryState();
        State().backgroundWindow = shared;
        DestroyBackgroundWindow();
    }

    BackgroundWindowTest() {
        State().backgroundWindow = shared;
        window = shared;
        const os::Rect area{0, 0, kWidth, kHeight};
        CurveFigure curve(area);
        NoiseFigure noise(area);
        for (int x = 0; x <= kWidth; ++x) {
            curvePoints.push_back(curve.at(x));
            noisePoints.push_back(noise.next(x));
        }
        SquareWaveFigure wave(area);
        SquareWavePass pass;
        while (wave.next(pass)) {
            waveBoxes.push_back(Around(pass.a, pass.b, 2));
            waveBoxes.push_back(Around(pass.b, pass.c, 2));
            waveSegments.push_back({pass.a, pass.b});
            waveSegments.push_back({pass.b, pass.c});
        }
        for (int x = 0; x < kWidth; ++x) {
            curveBoxes.push_back(Around(curvePoints[x], curvePoints[x + 1], 1));
            noiseBoxes.push_back(Around(noisePoints[x], noisePoints[x + 1], 1));
        }
    }
    static inline HWND shared = nullptr;

    // The title's two boxes, measured with the title font.
    void measureTitle(HDC dc) {
        SIZE size;
        GetTextExtentPoint32A(dc, "Velmora 2.21", 12, &size);
        title = {kTitleX - 2, kTitleY - 2, kTitleX + size.cx + 2, kTitleY + size.cy + 2};
        shadow = {kTitleShadowX - 2, kTitleShadowY - 2, kTitleShadowX + size.cx + 2,
                  kTitleShadowY + size.cy + 2};
    }
    static bool InAny(const std::vector<Box>& boxes, int x, int y) {
        for (const Box& b : boxes)
            if (b.holds(x, y)) return true;
        return false;
    }
    bool nearTitle(int x, int y) const { return title.holds(x, y) || shadow.holds(x, y); }

    HWND window = nullptr;
    std::vector<Point> curvePoints, noisePoints;
    std::vector<Box> curveBoxes, noiseBoxes, waveBoxes;
    std::vector<std::pair<Point, Point>> waveSegments;
    Box title{}, shadow{};
};

TEST_F(BackgroundWindowTest, TheWindowCoversTheScreenAndStaysPut) {
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(WindowText(window), "Velmora 2.21 Install");
    char className[32];
    GetClassNameA(window, className, sizeof className);
    EXPECT_STREQ(className, "Title");
    EXPECT_EQ(GetClassLongA(window, GCL_STYLE), static_cast<DWORD>(CS_OWNDC));
    EXPECT_NE(GetClassLongPtrA(window, GCLP_HICON), 0);
    EXPECT_EQ(GetClassLongPtrA(window, GCLP_HBRBACKGROUND), 0);
    const LONG style = GetWindowLongA(window, GWL_STYLE);
    EXPECT_TRUE(style & WS_POPUP);
    EXPECT_TRUE(style & WS_VISIBLE);
    EXPECT_FALSE(style & (WS_CAPTION | WS_BORDER | WS_THICKFRAME));
    EXPECT_EQ(GetWindowLongA(window, GWL_EXSTYLE) & ~WS_EX_WINDOWEDGE, 0);

    RECT r;
    GetWindowRect(window, &r);
    EXPECT_EQ(r.left, 0);
    EXPECT_EQ(r.top, 0);
    EXPECT_EQ(r.right, GetSystemMetrics(SM_CXSCREEN));
    EXPECT_EQ(r.bottom, GetSystemMetrics(SM_CYSCREEN));

    SetWindowPos(window, nullptr, 50, 60, 100, 100, SWP_NOZORDER | SWP_NOACTIVATE);
    MoveWindow(window, 10, 10, 20, 20, TRUE);
    RECT after;
    GetWindowRect(window, &after);
    EXPECT_TRUE(EqualRect(&r, &after));
    EXPECT_EQ(SendMessageA(window, WM_ERASEBKGND, 0, 0), 1);
}

// Alt+F4 reaches the window as SC_CLOSE and then WM_CLOSE; neither takes it (or the pages it
// owns) down. Only the setup's own DestroyWindow does.
TEST_F(BackgroundWindowTest, TheUserCannotCloseIt) {
    ASSERT_TRUE(IsWindow(window));
    EXPECT_EQ(SendMessageA(window, WM_SYSCOMMAND, SC_CLOSE, 0), 0);
    EXPECT_EQ(SendMessageA(window, WM_SYSCOMMAND, SC_CLOSE | 0x0002, 0), 0);  // low bits are free
    EXPECT_EQ(SendMessageA(window, WM_CLOSE, 0, 0), 0);
    // The key itself, as the keyboard delivers it to the window's default handling.
    SendMessageA(window, WM_SYSKEYDOWN, VK_F4, 0x20000000);  // bit 29: Alt is down
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE))
        DispatchMessageA(&message);
    EXPECT_TRUE(IsWindow(window));
    EXPECT_TRUE(IsWindowVisible(window));
}

TEST_F(BackgroundWindowTest, DestroyingRemovesTheWindowAndItsClass) {
    DestroyBackgroundWindow();
    EXPECT_FALSE(IsWindow(window));
    EXPECT_EQ(State().backgroundWindow, nullptr);
    WNDCLASSA info;
    EXPECT_FALSE(GetClassInfoA(GetModuleHandleA(nullptr), "Title", &info));
    // The pair runs again as the first time; the new window serves the rest of the suite.
    CreateBackgroundWindow();
    shared = static_cast<HWND>(State().backgroundWindow);
    EXPECT_TRUE(IsWindow(shared));
}

TEST_F(BackgroundWindowTest, TheArithmeticHoldsInThisBuild) {
    // The same figures as on the host, from the 32-bit build's own floating point.
    EXPECT_EQ(TitleFontPoints(640), 30);
    EXPECT_EQ(TitleFontPoints(800), 38);
    EXPECT_EQ(TitleFontPoints(864), 40);
    EXPECT_EQ(GradientRowColour(240, kHeight), RGB(64, 64, 192));
    EXPECT_EQ(curvePoints[0].y, 190);
    EXPECT_EQ(curvePoints[448].y, 60);
    for (int x = 0; x <= kWidth; ++x)
        EXPECT_EQ(curvePoints[x].y == 57, x >= 436 && x <= 442) << x;
    EXPECT_EQ(noisePoints[1].y, 408);
    EXPECT_EQ(noisePoints[640].y, 323);
    ASSERT_EQ(waveSegments.size(), 40u);
    EXPECT_EQ(waveSegments[38].first.x, 695);
    EXPECT_EQ(waveSegments[38].first.y, 418);
    EXPECT_EQ(waveSegments[39].second.x, 678);
    EXPECT_EQ(waveSegments[39].second.y, 515);
}

TEST_F(BackgroundWindowTest, TheTitleFontIsAnItalicTimesSizedForTheScreen) {
    MemoryPicture picture(kWidth, kHeight);
    PaintBackground(window, picture.dc());
    LOGFONTA font;
    ASSERT_TRUE(GetObjectA(GetCurrentObject(picture.dc(), OBJ_FONT), sizeof font, &font));
    HDC screen = GetDC(nullptr);
    const int pixelsPerInch = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    EXPECT_EQ(font.lfHeight, -MulDiv(30, pixelsPerInch, 72));
    EXPECT_EQ(font.lfWidth, 0);
    EXPECT_TRUE(font.lfItalic);
    EXPECT_FALSE(font.lfUnderline);
    EXPECT_EQ(font.lfWeight, FW_NORMAL);
    EXPECT_STREQ(font.lfFaceName, "Times New Roman");
}

TEST_F(BackgroundWindowTest, GradientRowsAwayFromTheFigures) {
    MemoryPicture picture(kWidth, kHeight);
    PaintBackground(window, picture.dc());
    measureTitle(picture.dc());
    // The rows the picture is known by.
    for (int y : {0, 1, 240, 479})
        EXPECT_EQ(picture.at(600, y), GradientRowColour(y, kHeight)) << "row " << y;
    EXPECT_EQ(picture.at(600, 0), RGB(0, 0, 128));
    EXPECT_EQ(picture.at(600, 240), RGB(64, 64, 192));
    EXPECT_EQ(picture.at(600, 479), RGB(128, 128, 255));
    // And every pixel of five columns that no figure comes near.
    int checked = 0;
    for (int x : {0, 100, 320, 500, 639}) {
        for (int y = 0; y < kHeight; ++y) {
            if (InAny(curveBoxes, x, y) || InAny(noiseBoxes, x, y) || InAny(waveBoxes, x, y) ||
                nearTitle(x, y))
                continue;
            ASSERT_EQ(picture.at(x, y), GradientRowColour(y, kHeight)) << x << "," << y;
            ++checked;
        }
    }
    EXPECT_GT(checked, 1500);
}

TEST_F(BackgroundWindowTest, CurveAndNoisePointsCarryTheirPens) {
    MemoryPicture picture(kWidth, kHeight);
    PaintBackground(window, picture.dc());
    measureTitle(picture.dc());
    // The named points first (the first pixel of each line is drawn, the last is not).
    for (Point p : {Point{0, 190}, Point{1, 190}, Point{2, 190}, Point{436, 57}, Point{442, 57},
                    Point{448, 60}})
        EXPECT_EQ(picture.at(p.x, p.y), kCurveColour) << p.x << "," << p.y;
    for (Point p : {Point{0, 359}, Point{1, 408}, Point{2, 392}, Point{3, 358}})
        EXPECT_EQ(picture.at(p.x, p.y), kNoiseColour) << p.x << "," << p.y;
    // Then every point of both lines that a later figure cannot have covered.
    int curveChecked = 0, noiseChecked = 0;
    for (int x = 0; x < kWidth; ++x) {
        const Point c = curvePoints[x];
        if (c.y >= 0 && c.y < kHeight && !InAny(noiseBoxes, c.x, c.y) &&
            !InAny(waveBoxes, c.x, c.y) && !nearTitle(c.x, c.y)) {
            EXPECT_EQ(picture.at(c.x, c.y), kCurveColour) << "curve at " << x;
            ++curveChecked;
        }
        const Point n = noisePoints[x];
        if (!InAny(waveBoxes, n.x, n.y) && !nearTitle(n.x, n.y)) {
            EXPECT_EQ(picture.at(n.x, n.y), kNoiseColour) << "noise at " << x;
            ++noiseChecked;
        }
    }
    EXPECT_GT(curveChecked, 450);
    EXPECT_GT(noiseChecked, 450);
    // The pixel before the last point, which lies outside the client area.
    EXPECT_EQ(curvePoints[640].y, 428);
    EXPECT_EQ(noisePoints[640].y, 323);
}

TEST_F(BackgroundWindowTest, TheSquareWaveIsDrawnWithItsWidePen) {
    MemoryPicture picture(kWidth, kHeight);
    PaintBackground(window, picture.dc());
    measureTitle(picture.dc());
    int checked = 0;
    for (const auto& [a, b] : waveSegments) {
        // The middle of each stroke and the pixels beside it across the stroke: the pen is two
        // pixels wide.
        const Point m{(a.x + b.x) / 2, (a.y + b.y) / 2};
        if (m.x < 2 || m.x >= kWidth - 2 || m.y < 2 || m.y >= kHeight - 2 || nearTitle(m.x, m.y))
            continue;
        EXPECT_EQ(picture.at(m.x, m.y), kNoiseColour) << m.x << "," << m.y;
        const bool alongRows = std::abs(b.x - a.x) > std::abs(b.y - a.y);
        const int widePixels = alongRows ? (picture.at(m.x, m.y - 1) == kNoiseColour) +
                                               (picture.at(m.x, m.y + 1) == kNoiseColour)
                                         : (picture.at(m.x - 1, m.y) == kNoiseColour) +
                                               (picture.at(m.x + 1, m.y) == kNoiseColour);
        EXPECT_GE(widePixels, 1) << m.x << "," << m.y;
        ++checked;
    }
    EXPECT_GE(checked, 20);
}

TEST_F(BackgroundWindowTest, TheTitleIsWhiteOverItsBlackShadow) {
    MemoryPicture picture(kWidth, kHeight);
    PaintBackground(window, picture.dc());
    measureTitle(picture.dc());
    int white = 0, black = 0;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const COLORREF c = picture.at(x, y);
            if (c == RGB(255, 255, 255)) {
                ASSERT_TRUE(title.holds(x, y)) << "white at " << x << "," << y;
                ++white;
            } else if (c == RGB(0, 0, 0)) {
                ASSERT_TRUE(shadow.holds(x, y)) << "black at " << x << "," << y;
                ++black;
            }
        }
    }
    EXPECT_GT(white, 100);
    EXPECT_GT(black, 20);
    // Nothing is left unpainted.
    for (int y = 0; y < kHeight; y += 7)
        for (int x = 0; x < kWidth; x += 7)
            ASSERT_NE(picture.at(x, y), kUnpainted) << x << "," << y;
}

TEST_F(BackgroundWindowTest, EveryPaintDrawsTheSamePicture) {
    MemoryPicture first(kWidth, kHeight), second(kWidth, kHeight);
    PaintBackground(window, first.dc());
    PaintBackground(window, second.dc());
    EXPECT_TRUE(first.same(second));
    // The window's own painting, through WM_PAINT, gives the same picture on the screen.
    InvalidateRect(window, nullptr, FALSE);
    UpdateWindow(window);
    HDC screen = GetDC(window);
    EXPECT_EQ(GetPixel(screen, 600, 240), RGB(64, 64, 192));
    EXPECT_EQ(GetPixel(screen, 436, 57), kCurveColour);
    ReleaseDC(window, screen);
}

TEST_F(BackgroundWindowTest, AnEmptyClientAreaIsNotPainted) {
    HWND empty = CreateWindowExA(0, "Title", "", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr,
                                 GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(empty, nullptr);
    MemoryPicture picture(4, 4);
    PaintBackground(empty, picture.dc());
    EXPECT_EQ(picture.at(0, 0), kUnpainted);
    DestroyWindow(empty);

    HWND tiny = CreateWindowExA(0, "Title", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr,
                                GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(tiny, nullptr);
    MemoryPicture one(4, 4);
    PaintBackground(tiny, one.dc());
    EXPECT_NE(one.at(0, 0), kUnpainted);
    EXPECT_EQ(one.at(3, 3), kUnpainted);
    DestroyWindow(tiny);
}

}  // namespace
}  // namespace vl::testing
