/* The interface of vlcore.dll, the program's library. */
#ifndef VLCORE_H
#define VLCORE_H

#ifdef VLCORE_BUILDING
#define VLCORE_API __declspec(dllexport)
#else
#define VLCORE_API __declspec(dllimport)
#endif

/* "2.21" */
VLCORE_API const char* __cdecl VlCoreVersion(void);
/* One line about the library, for the program's window. */
VLCORE_API const char* __cdecl VlCoreDescription(void);
/* The frequency of a MIDI note (0 to 127) in thousandths of a hertz, equal temperament with
 * A4 (note 69) at 440 Hz; 0 for a note outside the range. */
VLCORE_API unsigned long __cdecl VlCoreNoteFrequency(int note);

#endif
