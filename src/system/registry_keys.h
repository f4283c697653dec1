// The registry keys that the setup writes and the uninstaller takes away again, named once for
// both. The differing case of "Software" and "SOFTWARE" is the keys' own.
#pragma once

namespace vl {

// Under HKEY_CURRENT_USER "InstallDir" and "WorkDir"; under HKEY_LOCAL_MACHINE "VemoPipe".
constexpr char kProductKey[] = "SOFTWARE\\Kestrin\\Velmora";
constexpr char kVendorKey[] = "SOFTWARE\\Kestrin";

constexpr char kUninstallListKey[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall";
constexpr char kUninstallKey[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Velmora";
constexpr char kAppPathsListKey[] = "Software\\Microsoft\\Windows\\CurrentVersion\\App Paths";
constexpr char kAppPathKey[] = "Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\vl.exe";

constexpr char kDrivers32Key[] = "SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\Drivers32";
constexpr char kDriverDescriptionsKey[] =
    "SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\drivers.desc";
constexpr char kSharedDllsKey[] = "Software\\Microsoft\\Windows\\CurrentVersion\\SharedDLLs";
constexpr char kSessionManagerKey[] = "SYSTEM\\CurrentControlSet\\Control\\Session Manager";

}  // namespace vl
