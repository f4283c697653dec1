// Turning one package into folders and files under the target folder, or into memory.
#pragma once

#include "catalogue/component_catalogue.h"
#include "platform/types.h"
#include "platform/windows.h"
#include "runtime/owned_text.h"

namespace vl {

// Results of ExtractPackage.
constexpr int kExtractDone = 0;
constexpr int kExtractCorrupt = 1;
constexpr int kExtractWriteFailed = 2;  // also a stop of the decode, the user's Cancel included
constexpr int kExtractPathTooLong = 3;

// Makes the package's folders and writes its files under the target folder.
int ExtractPackage(PackageId id);

// Decodes the package's files into one new block: their contents one after the other, followed
// by one zero byte. The block is given only with kExtractDone.
int ExtractPackageToMemory(PackageId id, OwnedText& contents);

// The package's contents followed by a zero byte; empty when the extraction fails, which result
// then names (kExtractCorrupt, or kExtractWriteFailed: no memory for the contents). Nothing is
// shown: the caller says why.
OwnedText ExtractToMemory(PackageId id, int& result);

// Gives an existing file its creation and last-write time; 1 on success.
int SetFileTimes(const char* path, os::FileTime time);

}  // namespace vl
