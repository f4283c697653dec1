#include <windows.h>

#include "platform/platform.h"
#include "platform/win32/win32_objects.h"

namespace vl::os {
namespace {

// The system's own answer, for the code page the ANSI functions convert with; it is the same
// in both families.
class Win32CodePage final : public CodePage {
  public:
    bool isLeadByte(char byte) override { return IsDBCSLeadByte(static_cast<BYTE>(byte)) != FALSE; }
};

}  // namespace

CodePage* Win32CodePageObject() {
    static Win32CodePage* const codePage = new Win32CodePage;
    return codePage;
}

}  // namespace vl::os
