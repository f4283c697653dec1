#include "uninstall/self_removal.h"

#include <cstdio>
#include <cstring>

#include "install/run_journal.h"
#include "platform/owner.h"
#include "platform/platform.h"
#include "product/product.h"
#include "runtime/windows_version.h"
#include "uninstall/contained_path.h"
#include "uninstall/file_removal.h"
#include "uninstall/restart_deletion.h"

namespace vl {
namespace {

constexpr char kFinishSwitch[] = "/finish";
constexpr const char* kProgramName = product::kUninstallerFile;

// The first process ends right after it started the finisher; a minute covers a system that
// is busy. The file may stay locked for a moment after the process ended (a scanner looking at
// it, say): the deletion is tried for ten seconds.
constexpr std::uint32_t kFirstProcessWait = 60000;
constexpr int kDeleteAttempts = 40;
constexpr std::uint32_t kDeleteRetryDelay = 250;

struct ProcessHandleTraits {
    using Value = std::uintptr_t;
    static constexpr Value invalid() { return 0; }
    static bool close(Value handle) {
        os::programs().closeProcessHandle(handle);
        return true;
    }
};

// The handle of this process that the finisher inherits and waits on. This process never waits
// on it, and a finisher that started holds an inherited copy of its own: it is closed here
// whether or not the start succeeded.
class FinisherHandle : public os::Owner<ProcessHandleTraits> {
  public:
    FinisherHandle() : Owner(os::programs().inheritableProcessHandle()) {}

    std::uintptr_t value() const { return get(); }
};

bool StartFinisher(const char* program) {
    os::Files& files = os::files();
    PathBuffer temp;
    const std::uint32_t n = files.temporaryFolder(temp, kPathBufferSize);
    if (n == 0 || n > kPathBufferSize - 1) return false;
    PathBuffer copy;
    if (files.uniqueFileName(temp, "vlu", copy) == 0) return false;
    const FinisherHandle handle;
    char commandLine[3 * kPathBufferSize];
    const int length =
        std::snprintf(commandLine, sizeof commandLine, "\"%s\" %s %lu %s", copy, kFinishSwitch,
                      static_cast<unsigned long>(handle.value()), program);
    if (handle.value() == 0 || length < 0 ||
        static_cast<std::size_t>(length) >= sizeof commandLine ||
        !files.copyFile(program, copy, false) || !os::programs().startProcess(copy, commandLine)) {
        files.deleteFile(copy);
        return false;
    }
    // A leftover copy in the temporary folder harms nothing when even this fails.
    ScheduleDeleteAtRestart(copy);
    return true;
}

// The folder's journal, when it is the one that says only the program is left.
bool RemovalJournal(const char* folder, PathBuffer& journal) {
    JournalContents read;
    return RunJournalPath(folder, journal) && ReadRunJournal(journal, read) && read.removalDone;
}

void DeleteAtNextStart(const char* program) {
    ScheduleDeleteAtRestart(program);
    PathBuffer folder;
    if (!ParentFolder(program, folder)) return;
    PathBuffer journal;
    if (RemovalJournal(folder, journal)) ScheduleDeleteAtRestart(journal);
    // The start-up of the NT family removes an empty folder too (never a drive root); that of
    // the other family handles files only.
    if (IsWindowsNT() && PathDepth(folder) > 0)
        os::files().moveFile(folder, nullptr, os::kMoveFileDelayUntilReboot);
}

bool ParseNumber(const char*& p, std::uintptr_t& out) {
    if (*p < '0' || *p > '9') return false;
    std::uintptr_t value = 0;
    for (; *p >= '0' && *p <= '9'; ++p) {
        const auto digit = static_cast<std::uintptr_t>(*p - '0');
        if (value > (UINTPTR_MAX - digit) / 10) return false;
        value = value * 10 + digit;
    }
    out = value;
    return true;
}

}  // namespace

int ArrangeSelfRemoval(const char* program, bool restarting) {
    const int started = StartFinisher(program) ? 1 : 0;
    if (!started || restarting) DeleteAtNextStart(program);
    return started;
}

bool ParseFinishRequest(const char* arguments, FinishRequest& out) {
    const char* p = arguments;
    while (*p == ' ' || *p == '\t')
        ++p;
    const std::size_t switchLength = sizeof kFinishSwitch - 1;
    if (!StartsWithIgnoringCase(p, kFinishSwitch) || p[switchLength] != ' ') return false;
    p += switchLength;
    while (*p == ' ')
        ++p;
    if (!ParseNumber(p, out.firstProcess) || *p != ' ') return false;
    while (*p == ' ')
        ++p;
    // The rest of the line is the path, quoted or not; one too long is refused, not cut (a cut
    // path names another file).
    if (std::strlen(p) > kPathBufferSize - 1) return false;
    PathBuffer text;
    CopyPath(text, p);
    std::size_t n = std::strlen(text);
    while (n > 0 && (text[n - 1] == ' ' || text[n - 1] == '\t' || text[n - 1] == '\r' ||
                     text[n - 1] == '\n'))
        text[--n] = '\0';
    const char* path = text;
    if (n >= 2 && text[0] == '"' && text[n - 1] == '"') {
        text[n - 1] = '\0';
        path = text + 1;
    }
    return NormaliseDrivePath(path, out.program) &&
           SamePath(LastComponent(out.program), kProgramName) &&
           ParentFolder(out.program, out.folder);
}

int RunFinisher(const FinishRequest& request) {
    os::Programs& programs = os::programs();
    os::Files& files = os::files();
    programs.waitForProcess(request.firstProcess, kFirstProcessWait);
    bool deleted = false;
    for (int attempt = 0; attempt < kDeleteAttempts && !deleted; ++attempt) {
        deleted = files.deleteFile(request.program) || os::IsNotThere(files.lastError());
        if (!deleted) os::clock().sleep(kDeleteRetryDelay);
    }
    if (!deleted) {
        DeleteAtNextStart(request.program);
        return 0;
    }
    PathBuffer journal;
    if (RemovalJournal(request.folder, journal)) files.deleteFile(journal);
    files.removeFolder(request.folder);  // fails, as it should, while it holds anything
    return 0;
}

bool NoteRemovalDone(const char* folder, const char* program) {
    RunJournal journal;
    if (!journal.begin(folder, MadeLevels{})) return false;
    if (!journal.record(RunJournal::kRemovalDone, program)) {
        journal.end();
        return false;
    }
    journal.close();
    return true;
}

void ForgetRemovalDone(const char* folder) {
    PathBuffer journal;
    if (RemovalJournal(folder, journal)) os::files().deleteFile(journal);
}

}  // namespace vl
