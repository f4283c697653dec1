#include <cstdio>

#include "catalogue/setup_state.h"
#include "product/product.h"
#include "ui/background_picture.h"
#include "ui/background_window.h"
#include "ui/background_window_win32.h"
#include "ui/gdi_objects_win32.h"

namespace vl {
namespace {

constexpr char kClassName[] = "Title";

GdiFont titleFont;
bool polylineStarting = false;

HINSTANCE Instance() {
    return static_cast<HINSTANCE>(State().instance);
}

void DrawGradient(DcOwner& dc, const os::Rect& area) {
    const int height = area.bottom - area.top;
    // Two pens take turns, so that each row's pen is selected before the previous row's pen is
    // deleted: a pen is never deleted while it is in the context.
    GdiPen pens[2];
    {
        PenSelection selection(dc);
        for (int y = area.top; y < area.bottom; ++y) {
            GdiPen& pen = pens[(y - area.top) & 1];
            GdiPen& previous = pens[((y - area.top) & 1) ^ 1];
            pen.adopt(GdiPen(1, GradientRowColour(y, height)));
            selection.select(pen);
            CheckUiThread(1130);
            if (previous.holdsPen()) previous.deletePen();
            MoveToEx(dc.handle(), area.left, y, nullptr);
            LineTo(dc.handle(), area.right, y);
        }
    }
    CheckUiThread(1130);
    // The last row's pen goes with its owner.
}

void DrawCurve(DcOwner& dc, const os::Rect& area) {
    GdiPen pen(kCurvePenWidth, kCurveColour);
    const PenSelection selection(dc, pen);
    StartPolyline();
    const CurveFigure curve(area);
    for (int x = area.left; x <= area.right; ++x) {
        const Point p = curve.at(x);
        PolylineTo(dc.handle(), p.x, p.y);
    }
}

void DrawNoise(DcOwner& dc, const os::Rect& area) {
    GdiPen pen(kNoisePenWidth, kNoiseColour);
    const PenSelection selection(dc, pen);
    StartPolyline();
    NoiseFigure noise(area);
    for (int x = area.left; x <= area.right; ++x) {
        const Point p = noise.next(x);
        PolylineTo(dc.handle(), p.x, p.y);
    }
}

void DrawSquareWave(DcOwner& dc, const os::Rect& area) {
    GdiPen pen(kSquareWavePenWidth, kNoiseColour);
    const PenSelection selection(dc, pen);
    SquareWaveFigure wave(area);
    SquareWavePass pass;
    while (wave.next(pass)) {
        MoveToEx(dc.handle(), pass.a.x, pass.a.y, nullptr);
        LineTo(dc.handle(), pass.b.x, pass.b.y);
        LineTo(dc.handle(), pass.c.x, pass.c.y);
    }
}

// The title and its shadow. The font stays selected: the class's own context keeps it for the
// next paint.
void DrawTitle(DcOwner& dc) {
    char text[64];
    std::snprintf(text, sizeof text, "%s %s", product::kName, State().versionText);
    const HDC h = dc.handle();
    SelectObject(h, titleFont.handle());
    SetBkMode(h, TRANSPARENT);
    SetTextColor(h, kTitleShadowColour);
    SetTextAlign(h, TA_LEFT | TA_TOP);
    TextOutA(h, kTitleShadowX, kTitleShadowY, text, lstrlenA(text));
    SetTextColor(h, kTitleColour);
    TextOutA(h, kTitleX, kTitleY, text, lstrlenA(text));
}

}  // namespace

void StartPolyline() {
    polylineStarting = true;
}

void PolylineTo(HDC dc, int x, int y) {
    if (polylineStarting) {
        MoveToEx(dc, x, y, nullptr);
        polylineStarting = false;
    } else {
        LineTo(dc, x, y);
    }
}

void PaintBackground(HWND window, HDC dc) {
    RECT client;
    GetClientRect(window, &client);
    const os::Rect area{client.left, client.top, client.right, client.bottom};
    if (area.bottom - area.top < 1 || area.right - area.left < 1) return;

    BorrowedDc target(dc);
    DrawGradient(target, area);
    DrawCurve(target, area);
    DrawNoise(target, area);
    DrawSquareWave(target, area);
    DrawTitle(target);
    target.end();
}

LRESULT CALLBACK BackgroundWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_PAINT: {
            PaintDc paint(window);
            PaintBackground(window, paint.handle());
            paint.end();
            return 0;
        }
        case WM_ERASEBKGND:
            return 1;  // the paint covers everything
        case WM_WINDOWPOSCHANGING:
            // Whatever asks, the window stays where it is and as large as it is; changes of
            // z-order and visibility still pass.
            reinterpret_cast<WINDOWPOS*>(lParam)->flags |= SWP_NOSIZE | SWP_NOMOVE;
            return 0;
        case WM_CLOSE:
            // The window owns every page and message of the setup: closing it (Alt+F4 while
            // the splash or the Installing dialog leaves it enabled) would take them all
            // along. Only the setup's own end destroys it, with DestroyWindow.
            return 0;
        case WM_SYSCOMMAND:
            if ((wParam & 0xFFF0) == SC_CLOSE) return 0;
            return DefWindowProcA(window, message, wParam, lParam);
        default:
            return DefWindowProcA(window, message, wParam, lParam);
    }
}

void CreateBackgroundWindow() {
    const int width = GetSystemMetrics(SM_CXSCREEN);
    const int height = GetSystemMetrics(SM_CYSCREEN);

    const int points = TitleFontPoints(width);
    ScreenDc screen;
    const int pixelsPerInch = GetDeviceCaps(screen.handle(), LOGPIXELSY);
    screen.release();
    titleFont.reset(CreateFontA(-MulDiv(points, pixelsPerInch, 72), 0, 0, 0, FW_NORMAL, TRUE, FALSE,
                                FALSE, ANSI_CHARSET, 0, 0, 0, 0, "Times New Roman"));

    WNDCLASSA windowClass = {};
    windowClass.style = CS_OWNDC;
    windowClass.lpfnWndProc = BackgroundWndProc;
    windowClass.hInstance = Instance();
    windowClass.hIcon = LoadIconA(Instance(), "VL");
    windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    windowClass.lpszClassName = kClassName;
    RegisterClassA(&windowClass);

    HWND window = CreateWindowExA(0, kClassName, State().caption, WS_POPUP | WS_MAXIMIZE, 0, 0,
                                  width, height, nullptr, nullptr, Instance(), nullptr);
    State().backgroundWindow = window;
    ShowWindow(window, SW_SHOW);
    UpdateWindow(window);
}

void DestroyBackgroundWindow() {
    DestroyWindow(static_cast<HWND>(State().backgroundWindow));
    State().backgroundWindow = nullptr;
    UnregisterClassA(kClassName, Instance());
    titleFont.reset();
}

}  // namespace vl
