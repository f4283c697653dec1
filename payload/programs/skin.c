/* A skin library of the sample product; the build makes one per skin, naming it through
 * VL_SKIN_NAME and choosing its colours through VL_SKIN_COLOURS. The program asks a skin for the
 * colour of each part of its panels; the skin's settings text (skin.ini) beside it holds the
 * rest. */
#include <windows.h>

#ifndef VL_SKIN_NAME
#error "VL_SKIN_NAME names the skin"
#endif

/* Panel, panel text, cable, knob, knob mark, selection: the parts VlSkinColour knows. */
enum { kSkinParts = 6 };
static const COLORREF kColours[kSkinParts] = {VL_SKIN_COLOURS};

BOOL WINAPI VlSkinEntry(HINSTANCE instance, DWORD reason, LPVOID reserved) {
    (void)instance;
    (void)reason;
    (void)reserved;
    return TRUE;
}

__declspec(dllexport) const char* __cdecl VlSkinName(void) {
    return VL_SKIN_NAME;
}

/* The colour of a part (0 to 5); black for any other. */
__declspec(dllexport) COLORREF __cdecl VlSkinColour(int part) {
    return part >= 0 && part < kSkinParts ? kColours[part] : RGB(0, 0, 0);
}
