// Prints a program's application manifest (resource 1 of type 24) as the system's loader finds
// it: manifest_dump.exe PROGRAM. Exit code 1 when the program has none.
#include <windows.h>

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    HMODULE program = LoadLibraryExA(argv[1], nullptr, LOAD_LIBRARY_AS_DATAFILE);
    if (program == nullptr) return 2;
    HRSRC found = FindResourceA(program, MAKEINTRESOURCEA(1), MAKEINTRESOURCEA(24));
    if (found == nullptr) return 1;
    const void* bytes = LockResource(LoadResource(program, found));
    std::fwrite(bytes, 1, SizeofResource(program, found), stdout);
    return 0;
}
