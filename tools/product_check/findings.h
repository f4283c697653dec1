// What the check of the product's files found: each finding names the file and the line the
// team wrote, so that the message leads straight to the mistake.
#pragma once

#include <string>
#include <vector>

namespace vl::check {

class Findings {
  public:
    void add(const std::string& file, int line, const std::string& what) {
        lines_.push_back(file + ":" + std::to_string(line) + ": " + what);
    }
    bool empty() const { return lines_.empty(); }
    const std::vector<std::string>& lines() const { return lines_; }

  private:
    std::vector<std::string> lines_;
};

}  // namespace vl::check
