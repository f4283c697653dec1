// A line of text that ends in a path, fitted into the width of one line of a dialog.
#pragma once

#include <cstddef>

namespace vl {

// The width of the first length bytes of a text as the line would draw them, in the units of
// the width they must fit.
class TextMeasure {
  public:
    virtual int width(const char* text, std::size_t length) const = 0;

  protected:
    ~TextMeasure() = default;
};

// The longest text that is fitted; the rest of a longer one is never looked at.
constexpr std::size_t kFittedTextLimit = 1000;

// Writes into out (size bytes, NUL-terminated, cut to fit) the text unchanged when it fits.
// Otherwise the path's middle gives way to "...", taken from the end of the part before the
// last component, so that what precedes the path's first separator (a label, the drive) and
// the folder's own name stay readable: "Install to: C:\Program Fi...\Velmora Modular".
// Separators at the very end belong to the last component ("to C:\...\Velmora Modular\").
// When even that does not fit, the text is cut at its end instead, and "..." says so.
void FitPathText(const char* text, int width, const TextMeasure& measure, char* out,
                 std::size_t size);

}  // namespace vl
