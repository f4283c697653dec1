// The system's ANSI code page, in which every path and text of the setup is written: in the
// double-byte code pages (Japanese, Chinese, Korean) a character is one byte or a lead byte and
// the one after it, and that second byte may be any value from 0x40 on, '\' among them.
#pragma once

namespace vl::os {

class CodePage {
  public:
    virtual ~CodePage() = default;

    // IsDBCSLeadByte: true when the byte begins a character of two bytes.
    virtual bool isLeadByte(char byte) = 0;
};

}  // namespace vl::os
