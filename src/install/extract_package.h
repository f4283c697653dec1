// Turning one package into folders and files under the target folder, or into memory.
#pragma once

#include "catalogue/component_catalogue.h"
#include "platform/types.h"
#include "platform/windows.h"

namespace vl {

// Results of ExtractPackage.
constexpr int kExtractDone = 0;
constexpr int kExtractCorrupt = 1;
constexpr int kExtractWriteFailed = 2;  // also a stop of the decode, the user's Cancel included
constexpr int kExtractPathTooLong = 3;

// File mode when buffer is null; otherwise memory mode, which stores a new block (the contents
// followed by one zero byte) that the caller gives back with FreeBlock.
int ExtractPackage(PackageId id, void** buffer);

// The package's contents followed by a zero byte; null when the extraction fails, which result
// then names (kExtractCorrupt, or kExtractWriteFailed: no memory for the contents). Nothing is
// shown: the caller says why.
char* ExtractToMemory(PackageId id, int& result);

// Gives an existing file its creation and last-write time; 1 on success.
int SetFileTimes(const char* path, os::FileTime time);

}  // namespace vl
