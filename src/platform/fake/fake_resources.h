// Resources served from a table that a test fills.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>

#include "platform/fake/fault_plan.h"
#include "platform/resources.h"

namespace vl::os::fake {

class FakeResources final : public Resources {
  public:
    explicit FakeResources(FaultPlan& faults) : faults_(faults) {}

    ResourceRef find(std::uint16_t id, std::uint16_t type) override;
    ResourceHandle load(ResourceRef found) override;
    std::uint32_t sizeOf(ResourceRef found) override;
    const void* lock(ResourceHandle loaded) override;
    void free(ResourceHandle loaded) override;

    void add(std::uint16_t type, std::uint16_t id, std::string bytes);
    void remove(std::uint16_t type, std::uint16_t id);
    std::string* bytes(std::uint16_t type, std::uint16_t id);
    // Loads not given back yet; a view that releases what it took leaves this at 0.
    int outstandingLoads() const { return loads_ - frees_; }
    int loads() const { return loads_; }
    // Ids looked up, in order.
    std::vector<std::uint16_t> lookups;

  private:
    FaultPlan& faults_;
    std::map<std::pair<std::uint16_t, std::uint16_t>, std::string> table_;
    int loads_ = 0;
    int frees_ = 0;
};

}  // namespace vl::os::fake
