// The fake platform of the host tests: every interface of the seam, one fault plan, and a
// sandbox folder. Constructing it installs it; destroying it restores what was installed.
#pragma once

#include "platform/fake/fake_code_page.h"
#include "platform/fake/fake_files.h"
#include "platform/fake/fake_process.h"
#include "platform/fake/fake_profiles.h"
#include "platform/fake/fake_registry.h"
#include "platform/fake/fake_resources.h"
#include "platform/fake/fake_shell.h"
#include "platform/fake/fake_windows.h"
#include "platform/fake/fault_plan.h"
#include "platform/platform.h"

namespace vl::os::fake {

class FakePlatform {
  public:
    FakePlatform();
    ~FakePlatform();
    FakePlatform(const FakePlatform&) = delete;
    FakePlatform& operator=(const FakePlatform&) = delete;

    FaultPlan faults;
    FakeProcess process{faults};
    FakeCodePage codePage;
    FakeFiles files{faults};
    FakeRegistry registry{faults};
    FakeProfiles profiles{faults};
    FakeResources resources{faults};
    FakeWindows windows{faults};
    FakeShell shell{faults, files};

  private:
    Services previous_;
};

}  // namespace vl::os::fake
