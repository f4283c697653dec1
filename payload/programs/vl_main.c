/* vl.exe, the sample product's program: one window titled with the product and its version, which
 * shows what the program's library reports about itself and ends when it is closed.
 *
 * The payload programs carry no C runtime (they are linked without the standard libraries and
 * start at their own entry), so that they stay a few kilobytes and depend on nothing but the
 * system's DLLs and each other. */
#include <windows.h>

#include "vlcore.h"

static const char kClassName[] = "VelmoraMain";
static const char kTitle[] = "Velmora 2.21";

static LRESULT CALLBACK MainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_PAINT: {
            PAINTSTRUCT paint;
            RECT area;
            HDC dc = BeginPaint(window, &paint);
            GetClientRect(window, &area);
            SetBkMode(dc, TRANSPARENT);
            DrawTextA(dc, VlCoreDescription(), -1, &area, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
            EndPaint(window, &paint);
            return 0;
        }
        case WM_DESTROY:
            PostQuitMessage(0);
            return 0;
        default:
            return DefWindowProcA(window, message, wParam, lParam);
    }
}

void WINAPI VlMainEntry(void) {
    HINSTANCE instance = GetModuleHandleA(NULL);
    WNDCLASSA windowClass;
    MSG message;
    HWND window;
    UINT exitCode = 1;

    windowClass.style = CS_HREDRAW | CS_VREDRAW;
    windowClass.lpfnWndProc = MainWindowProc;
    windowClass.cbClsExtra = 0;
    windowClass.cbWndExtra = 0;
    windowClass.hInstance = instance;
    windowClass.hIcon = LoadIconA(instance, "VL");
    windowClass.hCursor = LoadCursorA(NULL, IDC_ARROW);
    windowClass.hbrBackground = (HBRUSH)(COLOR_WINDOW + 1);
    windowClass.lpszMenuName = NULL;
    windowClass.lpszClassName = kClassName;
    if (RegisterClassA(&windowClass) == 0) ExitProcess(exitCode);

    window = CreateWindowExA(0, kClassName, kTitle, WS_OVERLAPPEDWINDOW | WS_VISIBLE, CW_USEDEFAULT,
                             CW_USEDEFAULT, 480, 320, NULL, NULL, instance, NULL);
    if (window == NULL) ExitProcess(exitCode);

    /* GetMessageA gives -1 on a failure: that ends the program as an error, not as a quit. */
    for (;;) {
        const BOOL got = GetMessageA(&message, NULL, 0, 0);
        if (got == 0) {
            exitCode = (UINT)message.wParam;
            break;
        }
        if (got == -1) break;
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    ExitProcess(exitCode);
}
