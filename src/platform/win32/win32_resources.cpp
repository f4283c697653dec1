/*
 * Gives access to the resources in the program's own executable, which a null module stands for.
 * The calls build on one another: find gives the reference that load and sizeOf take, and load
 * gives the handle that lock turns into a pointer to the bytes.
 */
#include <windows.h>

#include "platform/resources.h"
#include "platform/win32/win32_objects.h"

namespace vl::os {
namespace {

class Win32Resources final : public Resources {
  public:
    ResourceRef find(std::uint16_t id, std::uint16_t type) override {
        return FindResourceA(nullptr, MAKEINTRESOURCEA(id), MAKEINTRESOURCEA(type));
    }
    ResourceHandle load(ResourceRef found) override {
        return LoadResource(nullptr, static_cast<HRSRC>(found));
    }
    std::uint32_t sizeOf(ResourceRef found) override {
        return SizeofResource(GetModuleHandleA(nullptr), static_cast<HRSRC>(found));
    }
    const void* lock(ResourceHandle loaded) override { return LockResource(loaded); }
    void free(ResourceHandle loaded) override { FreeResource(loaded); }
};

}  // namespace

Resources* Win32ResourcesObject() {
    static Win32Resources* const object = new Win32Resources;
    return object;
}

}  // namespace vl::os
