// A Win32 program that breaks an internal assumption (an array resized to a negative count),
// so that a test sees the real report and the real exit code.
#include <windows.h>

#include "platform/win32/win32_platform.h"
#include "runtime/grow_array.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    vl::os::Install(vl::os::Win32Services());
    vl::GrowArray<int> array;
    array.resize(-1);
    return 0;
}
