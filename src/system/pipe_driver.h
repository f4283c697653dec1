// The MIDI pipe (loopback) driver: moved from the target folder into the system directory,
// entered into the system's driver configuration, counted as a shared file, and, when an
// earlier copy is in use, put in that copy's place at the next start of the system.
#pragma once

namespace vl {

class UninstallLog;

// Called by the installation run right after it read the earlier log of the target folder,
// before anything of this run is added: notes in driverCountedBefore whether that log lists the
// driver's source file. A folder is one installation for the shared count: its uninstall gives
// back one reference, however often the folder was installed into.
void NoteEarlierLog(const UninstallLog& log);

// 1 when every step succeeded, 0 at the first failure; nothing is undone. Sets rebootNeeded
// once the driver configuration or a replacement at restart has been written.
int InstallPipeDriver();

// FindFirstFileA finds the path.
bool FileExists(const char* path);

enum class Marker {
    kFound,       // the text "Velmora MIDI pipe driver" is in the file: a copy of the driver
    kAbsent,      // the file was read through without it
    kUnreadable,  // the file cannot be opened (missing, or held open by a program that shares
                  // it with nobody): whose it is cannot be told
};
Marker FindMarker(const char* path);

// FindMarker found the marker (an earlier copy of the driver).
bool ContainsMarker(const char* path);

// Arranges for sourceFolder\sourceFile to replace destinationFolder\destinationFile at the next
// start: MoveFileExA on the NT family, the "rename" section of "wininit.ini" on the 95/98/Me
// family, both with short paths. Sets rebootNeeded on success; 1 on success.
int ScheduleReplaceAtRestart(const char* sourceFolder, const char* sourceFile,
                             const char* destinationFolder, const char* destinationFile);

// 95/98/Me family: adds the line "destination=source" to the "rename" section of "wininit.ini"
// (short paths; the destination "NUL" deletes the source). 1 when the section was written back;
// 0 when it holds more than 30000 characters already or cannot be written.
int AppendRenameLine(const char* source, const char* destination);

}  // namespace vl
