// Which calls of the fake platform fail, and a record of the calls made.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace vl::os::fake {

// Thrown by the call at which a planned cut-off ends the process: the test catches it where the
// process would have ended, and the disk, the registry and the profiles stay as that call found
// them.
struct RunCutOff {};

// Whether a planned fault must happen. A test that plans a fault asserts what the fault does, so
// a fault that never came makes it pass for nothing: unless the plan says otherwise, the test
// fails. Only a cut-off whose point is drawn or probed may lie beyond the end of the run.
enum class Firing { kMust, kMayNot };

// What the plan does with a fault that never fired, told as "failNth createFolder 2": the host
// tests make it a failure of the test that planned it. Without one it aborts the process.
// Setting one gives back the one it replaces.
using UnfiredFaultHandler = void (*)(const std::string& fault);
UnfiredFaultHandler SetUnfiredFaultHandler(UnfiredFaultHandler handler);

// Operations are named by the seam's method names ("createFolder", "putByte", "setValue", ...);
// allocations also answer to "allocate@<line>" for one allocation site. A name the fake never
// asks about is refused with std::invalid_argument at the plan call. A planned fault that has not
// fired when the plan is cleared, revived or destroyed goes to the unfired-fault handler.
class FaultPlan {
  public:
    FaultPlan() = default;
    ~FaultPlan();
    FaultPlan(const FaultPlan&) = delete;
    FaultPlan& operator=(const FaultPlan&) = delete;

    // The nth call of the operation from now on (1 is the next one) fails with the error.
    void failNth(const std::string& op, int nth, std::uint32_t error);
    // The nth call from now on and every later one fail.
    void failFrom(const std::string& op, int nth, std::uint32_t error);
    void failAlways(const std::string& op, std::uint32_t error) { failFrom(op, 1, error); }
    // Every call of the operation with exactly this argument fails.
    void failOn(const std::string& op, const std::string& argument, std::uint32_t error);
    void clear();

    // The nth call from now on of an operation that can change the machine (the closing calls,
    // which run while an owner goes, the allocations and the measures of a text do not count)
    // ends the process before it does anything: it throws RunCutOff. From then on every call
    // fails with a write fault and changes nothing, as in a process that is gone, until revive.
    // With Firing::kMayNot a run that ends before the nth call is no failure.
    void cutOffAt(int nth, Firing firing = Firing::kMust);
    // The same at the first call of the operation with exactly this argument.
    void cutOffOn(const std::string& op, const std::string& argument,
                  Firing firing = Firing::kMust);
    bool isCutOff() const { return cut_; }
    // A new process: no cut-off any more, no rule, no count.
    void revive();
    // The calls that a cut-off counts, made so far.
    int cutPointsMade() const { return cutPoints_; }
    // While one lives, no call is a cut point (a stream closing as its owner goes).
    class NoCutHere {
      public:
        explicit NoCutHere(FaultPlan& plan) : plan_(plan) { ++plan_.noCut_; }
        ~NoCutHere() { --plan_.noCut_; }
        NoCutHere(const NoCutHere&) = delete;
        NoCutHere& operator=(const NoCutHere&) = delete;

      private:
        FaultPlan& plan_;
    };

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
        bool fired = false;
    };
    struct ArgumentRule {
        std::uint32_t error;
        bool fired = false;
    };
    bool cutPoint(const std::string& op) const;
    std::optional<std::uint32_t> plannedError(const std::string& op, const std::string& argument,
                                              int n);
    // Tells the handler of every planned fault that has not fired.
    void reportUnfired() const;

    std::map<std::string, std::vector<Rule>> rules_;
    std::map<std::pair<std::string, std::string>, ArgumentRule> argumentRules_;
    int cutAt_ = 0;  // counted over cutPoints_; 0 without a plan
    Firing cutAtFiring_ = Firing::kMust;
    std::pair<std::string, std::string> cutOn_;
    Firing cutOnFiring_ = Firing::kMust;
    int cutPoints_ = 0;
    int noCut_ = 0;
    bool cut_ = false;
    std::map<std::string, std::vector<std::string>> calls_;
    std::vector<std::pair<std::string, std::string>> sequence_;
};

}  // namespace vl::os::fake
