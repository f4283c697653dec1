// Profile files in memory, with the profile functions' rules: section and key names without
// regard to case, sections exchanged as double-terminated lists of "key=value" lines.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/fake/fault_plan.h"
#include "platform/profiles.h"

namespace vl::os::fake {

class FakeProfiles final : public Profiles {
  public:
    explicit FakeProfiles(FaultPlan& faults) : faults_(faults) {}

    std::uint32_t readSection(const char* section, char* out, std::uint32_t size,
                              const char* file) override;
    bool writeSection(const char* section, const char* entries, const char* file) override;
    std::uint32_t readString(const char* section, const char* key, char* out, std::uint32_t size,
                             const char* file) override;
    bool writeString(const char* section, const char* key, const char* value,
                     const char* file) override;

    // The test's side.
    std::vector<std::string> lines(const std::string& file, const std::string& section) const;
    std::optional<std::string> get(const std::string& file, const std::string& section,
                                   const std::string& key) const;
    void setLines(const std::string& file, const std::string& section,
                  const std::vector<std::string>& lines);

  private:
    struct Section {
        std::string name;
        std::vector<std::string> lines;  // "key=value" as stored
    };
    using File = std::vector<Section>;

    Section* findSection(const std::string& file, const std::string& section);
    const Section* findSection(const std::string& file, const std::string& section) const;
    Section& makeSection(const std::string& file, const std::string& section);
    std::uint32_t sectionNames(char* out, std::uint32_t size, const char* file) const;

    FaultPlan& faults_;
    std::map<std::string, File> files_;  // by lower-case file name
};

}  // namespace vl::os::fake
