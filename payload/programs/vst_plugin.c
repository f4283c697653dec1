/* A VST plug-in library of the sample product; the build makes one per plug-in, naming it through
 * VL_PLUGIN_NAME. The sample plug-ins announce themselves but offer a host no effect:
 * VSTPluginMain, the entry a VST 2 host calls, answers null, which hosts take as "cannot be
 * opened" and skip. */
#include <windows.h>

#ifndef VL_PLUGIN_NAME
#error "VL_PLUGIN_NAME names the plug-in"
#endif

BOOL WINAPI VlPluginEntry(HINSTANCE instance, DWORD reason, LPVOID reserved) {
    (void)instance;
    (void)reason;
    (void)reserved;
    return TRUE;
}

__declspec(dllexport) void* __cdecl VSTPluginMain(void* hostCallback) {
    (void)hostCallback;
    return NULL;
}

__declspec(dllexport) const char* __cdecl VlPluginName(void) {
    return VL_PLUGIN_NAME;
}
