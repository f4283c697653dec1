// Removing an item of the installation without ever following a link out of it.
//
// A link inside the installation folder (a symbolic link, a junction) makes a path that looks
// inside reach anything on the machine, and the uninstaller runs with its user's rights. So
// before an item is removed, the item and every folder on the way from the installation folder
// to it are opened as themselves and must be what the setup made there: no reparse point (as the
// object or in its folder's entry), on the installation folder's volume, and reached by the
// system at the very path walked (its final path, where the system tells it). The item is then
// removed through the handle that was checked, so that nothing put at its path in between is
// touched; only where the system cannot do that is it removed by its path.
#pragma once

#include <cstdint>

#include "uninstall/installation.h"

namespace vl {

enum class ItemOutcome {
    kRemoved,      // gone now (or was already)
    kInUse,        // held open by someone: it can go at the next start
    kNotEmpty,     // a folder that still holds something
    kLink,         // a link, or reached through one: left alone
    kLinkRemoved,  // the logged item was a link: the link went, what it points to stayed
    kChanged,      // a file where a folder was installed, or the other way round: left alone
    kFailed,       // any other refusal of the system; error says which
};

struct ItemResult {
    ItemOutcome outcome;
    std::uint32_t error = 0;
};

// Removes the item (kind as the log's) at path, long full and below the installation folder.
ItemResult RemoveOwnItem(const Installation& at, const char* path, std::int32_t kind);

// Checks the item and the folders on the way as RemoveOwnItem does, without removing anything:
// kRemoved here means "there and plain", to be scheduled for the next start.
ItemResult CheckOwnItem(const Installation& at, const char* path, std::int32_t kind);

}  // namespace vl
