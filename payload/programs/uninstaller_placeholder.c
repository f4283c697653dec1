/* _vlunins.exe until the uninstall program exists: it says so and ends. */
#include <windows.h>

void WINAPI VlUninstallEntry(void) {
    MessageBoxA(NULL, "This build of Velmora has no uninstall program yet.", "Velmora Uninstall",
                MB_OK | MB_ICONINFORMATION);
    ExitProcess(0);
}
