// The fake's ANSI code page: single-byte, as on Western systems, unless a test switches on the
// Japanese one (cp932), whose second bytes include '\' and the ASCII letters.
#pragma once

#include "platform/platform.h"

namespace vl::os::fake {

class FakeCodePage final : public CodePage {
  public:
    bool isLeadByte(char byte) override;

    void useCp932() { doubleByte = true; }
    void useSingleByte() { doubleByte = false; }

    bool doubleByte = false;
};

}  // namespace vl::os::fake
