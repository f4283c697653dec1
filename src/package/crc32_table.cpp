// The checksum's process-wide table, apart from the install layer's objects (process_objects.cpp)
// because the package tools use it without them. Nothing orders it against them: each of the
// three is empty until first used, and what they free at exit they free independently.
#include "package/crc32.h"

namespace vl {
namespace {

GrowArray<std::int32_t> crc32Table;

}  // namespace

GrowArray<std::int32_t>& Crc32Table() {
    return crc32Table;
}

}  // namespace vl
