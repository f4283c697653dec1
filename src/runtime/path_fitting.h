// A line of text that ends in a path, fitted into the width of one line of a dialog.
#pragma once

#include <functional>
#include <string>

namespace vl {

// The width of a text as the line would draw it, in the units of the width it must fit.
using TextMeasure = std::function<int(const std::string& text)>;

// The text unchanged when it fits. Otherwise the path's middle gives way to "...", taken from
// the end of the part before the last component, so that what precedes the path's first
// separator (a label, the drive) and the folder's own name stay readable:
// "Install to: C:\Program Fi...\Velmora Modular". Separators at the very end belong to the last
// component ("to C:\...\Velmora Modular\"). When even that does not fit, the text is cut at
// its end instead, and "..." says so.
std::string FitPathText(const std::string& text, int width, const TextMeasure& measure);

}  // namespace vl
