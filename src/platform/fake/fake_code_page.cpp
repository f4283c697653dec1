#include "platform/fake/fake_code_page.h"

namespace vl::os::fake {

namespace {

// The lead bytes of cp932: 0x81 to 0x9F and 0xE0 to 0xFC.
bool IsCp932LeadByte(char byte) {
    const unsigned char b = static_cast<unsigned char>(byte);
    return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}

}  // namespace

bool FakeCodePage::isLeadByte(char byte) {
    return doubleByte && IsCp932LeadByte(byte);
}

}  // namespace vl::os::fake
