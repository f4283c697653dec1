/* _vemop32.dll, the MIDI pipe (loopback) driver of the NT family in the sample product.
 *
 * It is a user-mode driver library of the multimedia system: it answers the driver messages of
 * DriverProc and the MIDI messages of modMessage and midMessage. The sample driver loads and
 * opens but reports no devices, so no program ever sends it MIDI data.
 *
 * The setup recognises an earlier copy of the driver by its description text, which must occur
 * in the file exactly once; the build pads the library to its shipped size. */
/* The multimedia headers build on windows.h, and mmddk.h on mmsystem.h. */
#include <windows.h>

#include <mmsystem.h>

#include <mmddk.h>

/* Kept although nothing reads it at run time: the setup searches the file for it. */
__attribute__((used)) static const char kDescription[] = "Velmora MIDI pipe driver";

BOOL WINAPI VemoPipeEntry(HINSTANCE instance, DWORD reason, LPVOID reserved) {
    (void)instance;
    (void)reason;
    (void)reserved;
    return TRUE;
}

__declspec(dllexport) LRESULT WINAPI
    DriverProc(DWORD_PTR driverId, HDRVR driver, UINT message, LPARAM param1, LPARAM param2) {
    (void)driverId;
    (void)driver;
    (void)param1;
    (void)param2;
    switch (message) {
        case DRV_LOAD:
        case DRV_FREE:
        case DRV_OPEN:
        case DRV_CLOSE:
        case DRV_ENABLE:
        case DRV_DISABLE:
            return 1;
        case DRV_QUERYCONFIGURE: /* nothing to configure */
        default:
            return 0;
    }
}

/* Asked for its number of devices, the driver answers none; every other request is refused. */
static DWORD NoDevices(UINT message, UINT countQuery) {
    return message == countQuery ? 0 : MMSYSERR_NOTSUPPORTED;
}

__declspec(dllexport) DWORD WINAPI
    modMessage(UINT device, UINT message, DWORD_PTR user, DWORD_PTR param1, DWORD_PTR param2) {
    (void)device;
    (void)user;
    (void)param1;
    (void)param2;
    return NoDevices(message, MODM_GETNUMDEVS);
}

__declspec(dllexport) DWORD WINAPI
    midMessage(UINT device, UINT message, DWORD_PTR user, DWORD_PTR param1, DWORD_PTR param2) {
    (void)device;
    (void)user;
    (void)param1;
    (void)param2;
    return NoDevices(message, MIDM_GETNUMDEVS);
}
