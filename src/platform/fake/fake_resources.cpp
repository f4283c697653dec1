/*
 * Serves byte strings from a table in place of a program's real resources. The reference from find
 * and the handle from load are both the address of the stored string, so no bytes are copied, and
 * free only counts.
 */
#include "platform/fake/fake_resources.h"

namespace vl::os::fake {

ResourceRef FakeResources::find(std::uint16_t id, std::uint16_t type) {
    lookups.push_back(id);
    if (faults_.next("findResource", std::to_string(id))) return nullptr;
    // The table is keyed by type first, the reverse of the parameter order. Map entries do not
    // move when others are added, so the pointer holds until this entry is removed.
    auto found = table_.find({type, id});
    return found == table_.end() ? nullptr : &found->second;
}

ResourceHandle FakeResources::load(ResourceRef found) {
    if (faults_.next("loadResource")) return nullptr;
    ++loads_;
    return found;
}

std::uint32_t FakeResources::sizeOf(ResourceRef found) {
    return static_cast<std::uint32_t>(static_cast<std::string*>(found)->size());
}

const void* FakeResources::lock(ResourceHandle loaded) {
    if (faults_.next("lockResource")) return nullptr;
    return static_cast<std::string*>(loaded)->data();
}

void FakeResources::free(ResourceHandle /*loaded*/) {
    ++frees_;
}

void FakeResources::add(std::uint16_t type, std::uint16_t id, std::string bytes) {
    table_[{type, id}] = std::move(bytes);
}

void FakeResources::remove(std::uint16_t type, std::uint16_t id) {
    table_.erase({type, id});
}

std::string* FakeResources::bytes(std::uint16_t type, std::uint16_t id) {
    auto found = table_.find({type, id});
    return found == table_.end() ? nullptr : &found->second;
}

}  // namespace vl::os::fake
