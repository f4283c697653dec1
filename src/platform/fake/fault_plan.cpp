#include "platform/fake/fault_plan.h"

#include "platform/types.h"

namespace vl::os::fake {

void FaultPlan::failNth(const std::string& op, int nth, std::uint32_t error) {
    rules_[op].push_back({callCount(op) + nth, false, error});
}

void FaultPlan::failFrom(const std::string& op, int nth, std::uint32_t error) {
    rules_[op].push_back({callCount(op) + nth, true, error});
}

void FaultPlan::failOn(const std::string& op, const std::string& argument, std::uint32_t error) {
    argumentRules_[{op, argument}] = error;
}

void FaultPlan::clear() {
    rules_.clear();
    argumentRules_.clear();
    calls_.clear();
    sequence_.clear();
    cutAt_ = 0;
    cutPoints_ = 0;
    cutOn_ = {};
}

void FaultPlan::cutOffAt(int nth) {
    cutAt_ = cutPoints_ + nth;
}

void FaultPlan::cutOffOn(const std::string& op, const std::string& argument) {
    cutOn_ = {op, argument};
}

void FaultPlan::revive() {
    clear();
    cut_ = false;
}

bool FaultPlan::cutPoint(const std::string& op) const {
    return noCut_ == 0 && op != "closeStream" && op != "closeHandle" &&
           op.compare(0, 8, "allocate") != 0;
}

std::optional<std::uint32_t> FaultPlan::next(const std::string& op, const std::string& argument) {
    if (cut_) return kErrorWriteFault;
    const bool planned = !cutOn_.first.empty() && cutOn_.first == op && cutOn_.second == argument;
    if (cutPoint(op) && (++cutPoints_ == cutAt_ || planned)) {
        cut_ = true;
        throw RunCutOff{};
    }
    std::vector<std::string>& made = calls_[op];
    made.push_back(argument);
    sequence_.emplace_back(op, argument);
    const int n = static_cast<int>(made.size());
    auto byArgument = argumentRules_.find({op, argument});
    if (byArgument != argumentRules_.end()) return byArgument->second;
    auto found = rules_.find(op);
    if (found == rules_.end()) return std::nullopt;
    for (const Rule& rule : found->second)
        if (n == rule.nth || (rule.onwards && n > rule.nth)) return rule.error;
    return std::nullopt;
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

std::vector<std::string> FaultPlan::sequence(const std::vector<std::string>& ops) const {
    std::vector<std::string> out;
    for (const auto& [op, argument] : sequence_)
        for (const std::string& wanted : ops)
            if (op == wanted) out.push_back(op + " " + argument);
    return out;
}

}  // namespace vl::os::fake
