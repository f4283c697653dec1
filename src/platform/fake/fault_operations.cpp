/*
 * Decides whether a name is one that a fault can be planned for, by a binary search in a sorted
 * table and, failing that, by the form of an allocation site. Names are compared exactly, case
 * included.
 */
#include "platform/fake/fault_operations.h"

#include <algorithm>
#include <cctype>
#include <iterator>

namespace vl::os::fake {
namespace {

// Sorted, for the search; every name that the fake passes to FaultPlan::next.
const char* const kOperations[] = {
    "allocate",
    "browseForFolder",
    "cancelPendingRenames",
    "closeHandle",
    "closeStream",
    "copyFile",
    "createDialog",
    "createFolder",
    "createKey",
    "createShortcut",
    "deleteFile",
    "deleteKey",
    "deleteValue",
    "diskFreeSpace",
    "findFile",
    "findResource",
    "flush",
    "flushStream",
    "fullPath",
    "getByte",
    "holdNamedLock",
    "inheritableProcessHandle",
    "itemFacts",
    "itemTextWidth",
    "listFolder",
    "loadResource",
    "lockResource",
    "longPath",
    "messageBox",
    "modulePath",
    "moveFile",
    "openExistingForWrite",
    "openItem",
    "openKey",
    "openStream",
    "programsFolder",
    "putByte",
    "queryCounts",
    "queryValue",
    "queryVersion",
    "read",
    "readSection",
    "readString",
    "removeFolder",
    "removeOpenedItem",
    "renameFile",
    "setFileTimes",
    "setValue",
    "shortPath",
    "showDialog",
    "startProcess",
    "systemDirectory",
    "temporaryFolder",
    "uniqueFileName",
    "waitForProcess",
    "windowsDirectory",
    "write",
    "writeSection",
    "writeString",
};

// Needs at least one digit after the prefix and nothing but digits: "allocate@12" passes,
// "allocate@" and "allocate@x" do not.
bool IsAllocationSite(const std::string& op) {
    const std::string prefix = "allocate@";
    if (op.size() <= prefix.size() || op.compare(0, prefix.size(), prefix) != 0) return false;
    return std::all_of(op.begin() + prefix.size(), op.end(),
                       [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; });
}

}  // namespace

// The search needs the table in byte order; a name inserted out of place could be missed. It
// yields the first entry not below op, so equality must still be tested: "deleteFolder" lands on
// "deleteKey" and is refused.
bool IsFaultOperation(const std::string& op) {
    const auto less = [](const char* a, const std::string& b) { return b.compare(a) > 0; };
    const auto found = std::lower_bound(std::begin(kOperations), std::end(kOperations), op, less);
    return (found != std::end(kOperations) && op == *found) || IsAllocationSite(op);
}

}  // namespace vl::os::fake
