// The registry keys the tests look in, spelled here once for every kind of test and apart from
// the product's own names, so that a key the product misspells fails the tests.
#pragma once

namespace vl::testing {

constexpr const char* kProduct = "SOFTWARE\\Kestrin\\Velmora";
constexpr const char* kUninstall =
    "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Velmora";
constexpr const char* kAppPath = "Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\vl.exe";
constexpr const char* kDrivers32 = "SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\Drivers32";
constexpr const char* kDescriptions =
    "SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\drivers.desc";
constexpr const char* kShared = "Software\\Microsoft\\Windows\\CurrentVersion\\SharedDLLs";
constexpr const char* kSessionManager = "SYSTEM\\CurrentControlSet\\Control\\Session Manager";
constexpr const char* kPending = "PendingFileRenameOperations";

}  // namespace vl::testing
