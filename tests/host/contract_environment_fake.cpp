/*
 * Runs the shared contract tests against an in-memory fake of the platform. The factory hands out
 * a fresh environment that owns its own fake, and the constructor puts in place what the tests
 * start from: the scratch folder and the setup's dialog templates. The remaining methods answer
 * from that fake or change it.
 */
#include "contract/contract_environment.h"

#include <iterator>

#include "platform/fake/fake_platform.h"
#include "runtime/internal_error.h"
#include "ui/page_templates.h"

namespace vl::testing {
namespace {

// The templates setup.exe carries, which the real platform's tests find in their own resources.
const char* const kSetupTemplates[] = {
    kWelcomeTemplate,        kLicenseTemplate,    kCustomizeTemplate, kDirectoryTemplate,
    kAboutToInstallTemplate, kInstallingTemplate, kInitSetupTemplate, kNoFpuTemplate,
    kNeedAdminTemplate,      kAskRestartTemplate};

class FakeContractEnvironment final : public ContractEnvironment {
  public:
    FakeContractEnvironment() {
        // This takes no object, so the state it clears lies outside fake_ and a new environment
        // alone would not reset it.
        ResetInternalErrorForTesting();
        fake_.files.makeFolder(scratchFolder());
        fake_.windows.templates.assign(std::begin(kSetupTemplates), std::end(kSetupTemplates));
        // A modal dialog runs its own procedure, as a real one does, instead of a script.
        fake_.windows.onShowDialog = [](os::fake::FakeWindow&) {};
    }
    std::string scratchFolder() const override { return "C:\\contract"; }
    bool isNtFamily() const override { return true; }
    os::ModuleHandle instance() const override { return nullptr; }
    // Queues the command instead of running it, so it can be posted before the dialog handles
    // messages. The lambda keeps only the handle and looks the window up when it runs, so the
    // window must still exist then.
    void postCommand(os::WindowHandle dialog, int id) override {
        fake_.windows.messages.push_back(
            [dialog, id] { os::fake::FakeWindows::window(dialog).command(id); });
    }

    bool useJapaneseCodePage() override {
        fake_.codePage.useCp932();
        return true;
    }

    std::vector<std::pair<std::string, std::string>> pendingRenames() const override {
        return fake_.files.pendingRenames;
    }

  private:
    os::fake::FakePlatform fake_;
};

}  // namespace

std::unique_ptr<ContractEnvironment> MakeContractEnvironment() {
    return std::make_unique<FakeContractEnvironment>();
}

}  // namespace vl::testing
