// The shell: shortcut files are written into the sandbox as small text files naming their
// target, and the folder browser answers from a script.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>

#include "platform/fake/fake_files.h"
#include "platform/fake/fault_plan.h"
#include "platform/shell.h"

namespace vl::os::fake {

class FakeShell final : public Shell {
  public:
    FakeShell(FaultPlan& faults, FakeFiles& files);

    long comInitialize() override;
    void comUninitialize() override { --comDepth; }
    int programsFolder(WindowHandle owner, char* out) override;
    bool createShortcut(const char* linkPath, const char* targetPath) override;
    BrowseOutcome browseForFolder(WindowHandle owner, const char* title, char* displayName,
                                  char* path) override;

    // The target a shortcut file was written with; nothing when there is no such file.
    std::optional<std::string> shortcutTarget(const std::string& linkPath) const;

    long comResult = 0;
    int comDepth = 0;
    std::string programs = "C:\\Documents and Settings\\User\\Start Menu\\Programs";
    std::vector<WindowHandle> programsFolderOwners;

    // The user's choice in the folder browser; without one the browser is cancelled.
    struct Choice {
        BrowseOutcome outcome;
        std::string displayName;
        std::string path;
    };
    std::optional<Choice> browseChoice;
    std::string browseTitle;
    std::string browseStartName;

  private:
    FaultPlan& faults_;
    FakeFiles& files_;
};

}  // namespace vl::os::fake
