/*
 * Joins the fakes where one needs another: the process reaches the sandbox files through two
 * callbacks. The services point into this object, so it must outlive their use.
 */
#include "platform/fake/fake_platform.h"

namespace vl::os::fake {

FakePlatform::FakePlatform() {
    process.onCloseAllStreams = [this] { files.closeAllStreams(); };
    process.programExists = [this](const char* program) { return files.exists(program); };
    Services s;
    s.memory = &process;
    s.termination = &process;
    s.clock = &process;
    s.machine = &process;
    s.codePage = &codePage;
    s.programs = &process;
    s.files = &files;
    s.registry = &registry;
    s.profiles = &profiles;
    s.resources = &resources;
    s.windows = &windows;
    s.shell = &shell;
    previous_ = Install(s);
}

FakePlatform::~FakePlatform() {
    // Nested platforms must go in reverse order of construction, as each puts back what it found.
    Install(previous_);
}

}  // namespace vl::os::fake
