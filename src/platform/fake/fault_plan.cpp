/*
 * Decides, call by call, whether an operation of the fake platform succeeds, fails with a given
 * error or cuts the whole run off. Tests lay plans first; the fake then calls next before an
 * operation, which looks for a cut, records the call and searches the rules, an empty result
 * meaning no fault. Call numbers are kept as totals since the last clear. Plans that never fired
 * are reported when the plan is cleared or destroyed.
 */
#include "platform/fake/fault_plan.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <stdexcept>

#include "platform/fake/fault_operations.h"
#include "platform/types.h"

namespace vl::os::fake {
namespace {

void AbortOnUnfiredFault(const std::string& fault) {
    std::fprintf(stderr, "fault plan: a planned fault never fired: %s\n", fault.c_str());
    std::abort();
}

// One handler shared by all plans in the process.
UnfiredFaultHandler unfiredFaultHandler = AbortOnUnfiredFault;

void RefuseUnknown(const std::string& op, const char* plan) {
    if (!IsFaultOperation(op))
        throw std::invalid_argument(std::string("fault plan: ") + plan + " of \"" + op +
                                    "\", an operation at which the fake never fails");
}

}  // namespace

// Null restores the aborting default. The previous handler is returned so that the caller can put
// it back.
UnfiredFaultHandler SetUnfiredFaultHandler(UnfiredFaultHandler handler) {
    const UnfiredFaultHandler previous = unfiredFaultHandler;
    unfiredFaultHandler = handler != nullptr ? handler : AbortOnUnfiredFault;
    return previous;
}

FaultPlan::~FaultPlan() {
    // A test already ending on an exception has failed: its unfired faults add nothing.
    if (std::uncaught_exceptions() == 0) reportUnfired();
}

// Counts from now, with 1 as the next call: after two calls, nth 1 is stored as 3, the number a
// report of an unfired rule also shows.
void FaultPlan::failNth(const std::string& op, int nth, std::uint32_t error) {
    RefuseUnknown(op, "failNth");
    rules_[op].push_back({callCount(op) + nth, false, error});
}

void FaultPlan::failFrom(const std::string& op, int nth, std::uint32_t error) {
    RefuseUnknown(op, "failFrom");
    rules_[op].push_back({callCount(op) + nth, true, error});
}

// Holds for each call with exactly this argument, not just the first. A second plan for the same
// pair replaces the earlier one.
void FaultPlan::failOn(const std::string& op, const std::string& argument, std::uint32_t error) {
    RefuseUnknown(op, "failOn");
    argumentRules_[{op, argument}] = {error};
}

void FaultPlan::clear() {
    // Must come before the rules are dropped. The cut_ flag is left alone here; only revive resets
    // it.
    reportUnfired();
    rules_.clear();
    argumentRules_.clear();
    calls_.clear();
    sequence_.clear();
    cutAt_ = 0;
    cutAtFiring_ = Firing::kMust;
    cutPoints_ = 0;
    cutOn_ = {};
    cutOnFiring_ = Firing::kMust;
}

void FaultPlan::cutOffAt(int nth, Firing firing) {
    // Counted in cut points, not in calls of one operation: with 5 passed, nth 2 cuts at the 7th.
    cutAt_ = cutPoints_ + nth;
    cutAtFiring_ = firing;
}

void FaultPlan::cutOffOn(const std::string& op, const std::string& argument, Firing firing) {
    RefuseUnknown(op, "cutOffOn");
    cutOn_ = {op, argument};
    cutOnFiring_ = firing;
}

void FaultPlan::revive() {
    // Clears while cut_ is still set, so that plans the cut run never reached are not reported as
    // unfired.
    clear();
    cut_ = false;
}

void FaultPlan::reportUnfired() const {
    // A process cut off makes no more calls: what it would have met later never came.
    if (cut_) return;
    for (const auto& [op, rules] : rules_)
        for (const Rule& rule : rules)
            if (!rule.fired)
                unfiredFaultHandler((rule.onwards ? "failFrom " : "failNth ") + op + " " +
                                    std::to_string(rule.nth));
    for (const auto& [call, rule] : argumentRules_)
        if (!rule.fired) unfiredFaultHandler("failOn " + call.first + " " + call.second);
    // A cut that happened has already returned above, so one still set here was not reached.
    if (cutAt_ != 0 && cutAtFiring_ == Firing::kMust)
        unfiredFaultHandler("cutOffAt " + std::to_string(cutAt_));
    if (!cutOn_.first.empty() && cutOnFiring_ == Firing::kMust)
        unfiredFaultHandler("cutOffOn " + cutOn_.first + " " + cutOn_.second);
}

// Calls refused here neither cut the run nor advance the count that cutOffAt uses. The
// eight-character prefix covers single allocation sites as well.
bool FaultPlan::cutPoint(const std::string& op) const {
    // A text measured for a line on the screen changes nothing: a cut there is the cut at the
    // call after it.
    return noCut_ == 0 && op != "closeStream" && op != "closeHandle" && op != "itemTextWidth" &&
           op.compare(0, 8, "allocate") != 0;
}

std::optional<std::uint32_t> FaultPlan::next(const std::string& op, const std::string& argument) {
    if (!IsFaultOperation(op)) {
        std::fprintf(stderr,
                     "fault plan: the fake asks about \"%s\", which the plan does not know\n",
                     op.c_str());
        std::abort();
    }
    // Code unwinding from RunCutOff may still call the fake. It gets an error, not a second throw,
    // which could end the process if it left a destructor; these calls are not recorded.
    if (cut_) return kErrorWriteFault;
    const bool planned = !cutOn_.first.empty() && cutOn_.first == op && cutOn_.second == argument;
    // The count advances at each cut point, even with no cut set; as it is at least 1 by then, a
    // cutAt_ of 0 never matches. The call that cuts is not recorded.
    if (cutPoint(op) && (++cutPoints_ == cutAt_ || planned)) {
        cut_ = true;
        throw RunCutOff{};
    }
    std::vector<std::string>& made = calls_[op];
    made.push_back(argument);
    sequence_.emplace_back(op, argument);
    // The size after the push is this call's number, starting at 1.
    return plannedError(op, argument, static_cast<int>(made.size()));
}

std::optional<std::uint32_t> FaultPlan::plannedError(const std::string& op,
                                                     const std::string& argument, int n) {
    // A rule for the argument goes first, and count rules met by the same call are then not marked
    // as fired.
    auto byArgument = argumentRules_.find({op, argument});
    if (byArgument != argumentRules_.end()) {
        byArgument->second.fired = true;
        return byArgument->second.error;
    }
    auto found = rules_.find(op);
    if (found == rules_.end()) return std::nullopt;
    std::optional<std::uint32_t> error;
    // Every rule that this call meets has fired, the first one gives the error.
    for (Rule& rule : found->second)
        if (n == rule.nth || (rule.onwards && n > rule.nth)) {
            rule.fired = true;
            if (!error) error = rule.error;
        }
    return error;
}
int FaultPlan::callCount(const std::string& op) const {
    auto found = calls_.find(op);
    return found == calls_.end() ? 0 : static_cast<int>(found->second.size());
}

int FaultPlan::successesAhead(const std::string& op, int most) const {
    auto found = rules_.find(op);
    if (found == rules_.end()) return most;
    const int made = callCount(op);
    int ahead = most;
    // With 2 calls made and a rule for the 5th, calls 3 and 4 succeed: 5 - 2 - 1 = 2. Argument
    // rules and cuts are not considered.
    for (const Rule& rule : found->second) {
        // The call numbered rule.nth fails, and with onwards every later one.
        if (rule.nth > made && rule.nth - made - 1 < ahead) ahead = rule.nth - made - 1;
        if (rule.onwards && rule.nth <= made) ahead = 0;
    }
    return ahead;
}

std::vector<std::string> FaultPlan::arguments(const std::string& op) const {
    auto found = calls_.find(op);
    return found == calls_.end() ? std::vector<std::string>{} : found->second;
}

}  // namespace vl::os::fake

namespace vl::os::fake {

// Keeps the order of calls across operations, failed ones included, each as "op argument".
std::vector<std::string> FaultPlan::sequence(const std::vector<std::string>& ops) const {
    std::vector<std::string> out;
    for (const auto& [op, argument] : sequence_)
        for (const std::string& wanted : ops)
            if (op == wanted) out.push_back(op + " " + argument);
    return out;
}

}  // namespace vl::os::fake
