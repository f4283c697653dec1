#include "runtime/internal_error.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "platform/platform.h"

namespace vl {
namespace {

std::int32_t reportsUnderWay = 0;
void (*reportInsteadOfBox)(const char* text) = nullptr;

}  // namespace

int IsDebuggerAttached() {
    return os::termination().debuggerAttached() ? 1 : 0;
}

void InternalError(int file, int line) {
    os::Termination& process = os::termination();
    if (reportsUnderWay > 0) {
        // A check failed inside the first report (a window procedure ran in its message box):
        // end at once, without a second box.
        if (IsDebuggerAttached()) process.breakIntoDebugger();
        process.exit(1);
        std::abort();
    }
    ++reportsUnderWay;

    char text[1000];
    std::snprintf(text, sizeof text, "File %d\nLine %d", file, line);
    if (reportInsteadOfBox != nullptr) reportInsteadOfBox(text);
    process.closeAllStreams();  // flushes and releases target files being written
    if (reportInsteadOfBox != nullptr) {
        // Reported already, and nobody may be there to close a box.
    } else if (os::Windows* windows = os::Installed().windows) {
        windows->messageBox(nullptr, text, "Internal error", os::kMbOk | os::kMbTaskModal);
    } else {
        // The host tools have no window system: the report goes to the console.
        std::fprintf(stderr, "Internal error\n%s\n", text);
    }
    if (IsDebuggerAttached()) process.breakIntoDebugger();
    process.exit(1);
    std::abort();  // the platform's exit does not return
}

void ReportInternalErrorsTo(void (*report)(const char* text)) {
    reportInsteadOfBox = report;
}

void ResetInternalErrorForTesting() {
    reportsUnderWay = 0;
}

}  // namespace vl
