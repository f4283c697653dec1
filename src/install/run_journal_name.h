// The name of the journal that a run of the setup or the uninstaller keeps in the installation
// folder while it changes the disk. It is never one of the product's names, and nothing that
// reads the uninstall log reads it.
#pragma once

namespace vl {

constexpr char kRunJournalName[] = "_vlunins.jnl";

}  // namespace vl
