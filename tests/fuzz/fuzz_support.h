// What the fuzz targets share: the host platform for allocations, and a hard stop on a finding.
#pragma once

#include <cstdio>
#include <cstdlib>

#include "platform/host/host_services.h"
#include "platform/platform.h"

namespace vl::fuzz {

inline void InstallHost() {
    os::Install(os::HostToolServices());
}

// A broken promise is a finding: abort, so that libFuzzer keeps the input.
#define VL_FUZZ_CHECK(condition)                                                        \
    do {                                                                                \
        if (!(condition)) {                                                             \
            std::fprintf(stderr, "check failed: %s (%s:%d)\n", #condition, __FILE__, \
                         __LINE__);                                                     \
            std::abort();                                                               \
        }                                                                               \
    } while (0)

}  // namespace vl::fuzz
