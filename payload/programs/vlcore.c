/* vlcore.dll, the program's library: the version and the pitch table of the sample product. */
#include <windows.h>

#define VLCORE_BUILDING
#include "vlcore.h"

/* The notes of the octave from A4 (440 Hz) up to G#5, in thousandths of a hertz: each 2^(1/12)
 * above the one before, rounded. Other octaves halve or double these, so that the library needs
 * no floating point. */
static const unsigned long kOctaveFromA4[12] = {
    440000, 466164, 493883, 523251, 554365, 587330, 622254, 659255, 698456, 739989, 783991, 830609,
};

BOOL WINAPI VlCoreEntry(HINSTANCE instance, DWORD reason, LPVOID reserved) {
    (void)instance;
    (void)reason;
    (void)reserved;
    return TRUE;
}

VLCORE_API const char* __cdecl VlCoreVersion(void) {
    return "2.21";
}

VLCORE_API const char* __cdecl VlCoreDescription(void) {
    return "Velmora modular synthesizer, engine 2.21";
}

VLCORE_API unsigned long __cdecl VlCoreNoteFrequency(int note) {
    int offset;
    int octave;
    unsigned long frequency;
    if (note < 0 || note > 127) return 0;
    offset = note - 69;
    /* Floor division by 12, so that notes below A4 land in the octaves beneath. */
    octave = offset >= 0 ? offset / 12 : -((11 - offset) / 12);
    frequency = kOctaveFromA4[offset - 12 * octave];
    while (octave > 0) {
        frequency *= 2;
        --octave;
    }
    while (octave < 0) {
        frequency = (frequency + 1) / 2;
        ++octave;
    }
    return frequency;
}
