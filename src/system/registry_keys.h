// The registry keys that the setup writes and the uninstaller takes away again, named once for
// both; the product's own come from its description. The differing case of "Software" and
// "SOFTWARE" is the keys' own.
#pragma once

#include "product/product.h"

namespace vl {

// Under HKEY_CURRENT_USER the installation and work folders; under HKEY_LOCAL_MACHINE the pipe
// driver's name.
using product::kProductKey;
using product::kVendorKey;

constexpr char kUninstallListKey[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall";
using product::kUninstallKey;
// The uninstall entry's values, by the names the system's list of programs reads.
constexpr char kDisplayNameValue[] = "DisplayName";
constexpr char kUninstallStringValue[] = "UninstallString";
constexpr char kQuietUninstallStringValue[] = "QuietUninstallString";
constexpr char kDisplayVersionValue[] = "DisplayVersion";
constexpr char kPublisherValue[] = "Publisher";
constexpr char kDisplayIconValue[] = "DisplayIcon";
constexpr char kInstallLocationValue[] = "InstallLocation";
constexpr char kEstimatedSizeValue[] = "EstimatedSize";  // REG_DWORD, kilobytes
constexpr char kUrlInfoAboutValue[] = "URLInfoAbout";
constexpr char kNoModifyValue[] = "NoModify";  // REG_DWORD 1: no Change button
constexpr char kNoRepairValue[] = "NoRepair";  // REG_DWORD 1: no Repair button
constexpr char kAppPathsListKey[] = "Software\\Microsoft\\Windows\\CurrentVersion\\App Paths";
using product::kAppPathKey;

constexpr char kDrivers32Key[] = "SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\Drivers32";
constexpr char kDriverDescriptionsKey[] =
    "SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\drivers.desc";
constexpr char kSharedDllsKey[] = "Software\\Microsoft\\Windows\\CurrentVersion\\SharedDLLs";
constexpr char kSessionManagerKey[] = "SYSTEM\\CurrentControlSet\\Control\\Session Manager";

}  // namespace vl
