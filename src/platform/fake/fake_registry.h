// An in-memory registry with the two roots the setup uses. Key and value names are matched
// without regard to case; a protected key refuses full access, as for a user without
// administrator rights.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/fake/fault_plan.h"
#include "platform/registry.h"

namespace vl::os::fake {

class FakeRegistry final : public Registry {
  public:
    struct Value {
        std::string name;
        std::uint32_t type;
        std::string data;  // raw bytes as stored
    };

    explicit FakeRegistry(FaultPlan& faults);

    long createKey(RegKey root, const char* path, RegKey& out) override;
    long openKey(RegKey root, const char* path, std::uint32_t access, RegKey& out) override;
    long closeKey(RegKey key) override;
    long queryValue(RegKey key, const char* name, std::uint32_t& type, void* data,
                    std::uint32_t& size) override;
    long setValue(RegKey key, const char* name, std::uint32_t type, const void* data,
                  std::uint32_t size) override;
    long deleteValue(RegKey key, const char* name) override;
    long deleteKey(RegKey root, const char* path) override;

    // The test's side. Paths are relative to a root, backslash-separated.
    bool keyExists(RegKey root, const std::string& path) const;
    std::optional<Value> value(RegKey root, const std::string& path, const std::string& name) const;
    std::vector<Value> values(RegKey root, const std::string& path) const;
    std::vector<std::string> subkeys(RegKey root, const std::string& path) const;
    void setString(RegKey root, const std::string& path, const std::string& name,
                   const std::string& text, std::uint32_t type = kRegSz);
    void setDword(RegKey root, const std::string& path, const std::string& name,
                  std::uint32_t number);
    // The key (created when missing) refuses KEY_ALL_ACCESS from now on.
    void protect(RegKey root, const std::string& path);
    int openKeyCount() const { return static_cast<int>(open_.size()); }

    long queryCounts(RegKey key, std::uint32_t& subkeys, std::uint32_t& values) override;

  private:
    struct Key {
        std::string name;
        std::map<std::string, std::unique_ptr<Key>> subkeys;  // by lower-case name
        std::map<std::string, Value> values;                  // by lower-case name
        bool protectedKey = false;
    };

    Key* rootKey(RegKey root) const;
    Key* find(RegKey root, const std::string& path) const;
    Key* make(RegKey root, const std::string& path);
    Key* handle(RegKey key) const;
    RegKey issue(Key* key);

    FaultPlan& faults_;
    std::unique_ptr<Key> currentUser_;
    std::unique_ptr<Key> localMachine_;
    std::map<RegKey, Key*> open_;
    RegKey nextHandle_ = 0x1000;
};

}  // namespace vl::os::fake
