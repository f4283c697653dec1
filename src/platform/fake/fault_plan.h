// Which calls of the fake platform fail, and a record of the calls made.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace vl::os::fake {

// Operations are named by the seam's method names ("createFolder", "putByte", "setValue", ...);
// allocations also answer to "allocate@<line>" for one allocation site.
class FaultPlan {
  public:
    // The nth call of the operation from now on (1 is the next one) fails with the error.
    void failNth(const std::string& op, int nth, std::uint32_t error);
    // The nth call from now on and every later one fail.
    void failFrom(const std::string& op, int nth, std::uint32_t error);
    void failAlways(const std::string& op, std::uint32_t error) { failFrom(op, 1, error); }
    void clear();

    // Counts a call of the operation and tells whether it must fail, and with which error.
    std::optional<std::uint32_t> next(const std::string& op, const std::string& argument = {});

    int callCount(const std::string& op) const;
    // How many of the next calls of the operation succeed for sure (up to most).
    int successesAhead(const std::string& op, int most) const;
    // The arguments of every call of the operation, in order.
    std::vector<std::string> arguments(const std::string& op) const;
    // Every call of the operations named, in the order made, as "op argument".
    std::vector<std::string> sequence(const std::vector<std::string>& ops) const;

  private:
    struct Rule {
        int nth;  // counted over all calls, the ones made before the rule included
        bool onwards;
        std::uint32_t error;
    };
    std::map<std::string, std::vector<Rule>> rules_;
    std::map<std::string, std::vector<std::string>> calls_;
    std::vector<std::pair<std::string, std::string>> sequence_;
};

}  // namespace vl::os::fake
