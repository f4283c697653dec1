// A handle of Files (openExistingForWrite, openItem), closed with closeHandle when its owner
// goes. Where the outcome of closing counts, close() gives it.
#pragma once

#include "platform/owner.h"
#include "platform/platform.h"

namespace vl::os {

struct FileHandleTraits {
    using Value = FileHandle;
    static Value invalid() { return kInvalidFileHandle; }
    static bool close(Value handle) { return files().closeHandle(handle); }
};

class OwnedFileHandle : public Owner<FileHandleTraits> {
  public:
    using Owner::Owner;

    bool isOpen() const { return static_cast<bool>(*this); }
    // True when nothing was open or the handle closed cleanly.
    bool close() { return reset(); }
};

}  // namespace vl::os
