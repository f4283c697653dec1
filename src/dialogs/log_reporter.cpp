#include "dialogs/log_reporter.h"

#include <cstdio>
#include <cstring>

#include "catalogue/setup_state.h"
#include "platform/platform.h"
#include "product/product.h"
#include "runtime/internal_error.h"
#include "runtime/paths.h"

namespace vl {

const char kLogHeader[] = VL_PRODUCT_NAME " setup log";

namespace {

enum class LogTarget { kNewFile, kEarlierLog, kRefused };

class IgnoredNames final : public os::FolderVisitor {
  public:
    void found(const char* /*name*/, bool /*folder*/) override {}
};

// The file's first line is the header, and nothing else.
bool IsEarlierLog(const char* path) {
    std::unique_ptr<os::FileStream> file = os::files().openStream(path, "rb");
    if (file == nullptr) return false;
    const std::size_t n = std::strlen(kLogHeader);
    char first[sizeof kLogHeader + 2] = {};
    return file->read(first, n + 2) == n + 2 && std::memcmp(first, kLogHeader, n) == 0 &&
           first[n] == '\r' && first[n + 1] == '\n';
}

// The folder that holds the path, as the system resolves "<path>\.." (so that a double-byte
// name is never cut in a character), is there.
bool FolderOfPathExists(const char* path) {
    PathBuffer up;
    CopyPath(up, path);
    PathBuffer folder;
    if (!AppendPathComponent(up, "..")) return false;
    const std::uint32_t n = os::files().fullPath(up, folder, sizeof folder);
    IgnoredNames ignored;
    return n != 0 && n < sizeof folder && os::files().listFolder(folder, ignored);
}

// FindFirstFileA knows a file also by its short name, so that no spelling of an existing file
// passes for a new one.
LogTarget ClassifyLogTarget(const char* path) {
    if (path == nullptr || path[0] == '\0') return LogTarget::kRefused;
    PathBuffer full;
    const std::uint32_t n = os::files().fullPath(path, full, sizeof full);
    if (n == 0 || n >= sizeof full || IsPathSeparator(full[n - 1])) return LogTarget::kRefused;
    if (os::files().findFile(full))
        return IsEarlierLog(full) ? LogTarget::kEarlierLog : LogTarget::kRefused;
    return FolderOfPathExists(full) ? LogTarget::kNewFile : LogTarget::kRefused;
}

// The log in use: an internal error of an unattended run is written there, never shown.
LogReporter* reporting = nullptr;

void LogInternalError(const char* text) {
    if (reporting == nullptr) return;
    char report[1100];
    std::snprintf(report, sizeof report, "Internal error\n%s", text);
    reporting->tell(nullptr, report);
}

}  // namespace

bool IsLogTargetAcceptable(const char* path) {
    return ClassifyLogTarget(path) != LogTarget::kRefused;
}

LogReporter::LogReporter(const char* path, Replacing replacing) {
    const LogTarget target = ClassifyLogTarget(path);
    if (target == LogTarget::kNewFile ||
        (target == LogTarget::kEarlierLog && replacing == Replacing::kEarlierLog)) {
        log_ = os::files().openStream(path, "wb");
        write("", kLogHeader);
    }
    reporting = this;
    ReportInternalErrorsTo(LogInternalError);
}

LogReporter::~LogReporter() {
    // The hook goes first, so that no internal error can reach a log that is already closed.
    ReportInternalErrorsTo(nullptr);
    reporting = nullptr;
    if (log_ != nullptr) log_->close();
}

void LogReporter::write(const char* prefix, const char* text) {
    if (log_ == nullptr) return;
    log_->write(prefix, std::strlen(prefix));
    for (const char* p = text; *p != '\0'; ++p) {
        if (*p == '\n')
            log_->write("\r\n    ", 6);
        else
            log_->putByte(static_cast<unsigned char>(*p));
    }
    log_->write("\r\n", 2);
    log_->flush();
}

void LogReporter::runBegins() {
    char text[sizeof State().caption + 16];
    std::snprintf(text, sizeof text, "%s, unattended", State().caption);
    step(text);
}

void LogReporter::runEnds(int exitCode) {
    char text[32];
    std::snprintf(text, sizeof text, "Exit code %d", exitCode);
    step(text);
}

void LogReporter::step(const char* text) {
    write("", text);
}

void LogReporter::tell(os::WindowHandle /*owner*/, const char* text) {
    write("Message: ", text);
}

void LogReporter::tellEvenWithoutOwner(os::WindowHandle owner, const char* text) {
    tell(owner, text);
}

bool LogReporter::confirm(os::WindowHandle /*owner*/, const char* text) {
    write("Question: ", text);
    write("Answer: ", "No");
    return false;
}

int LogReporter::ask(const PageQuestion& question) {
    write("Question: ", question.text);
    write("Answer: ", question.unattendedChoice);
    return question.unattendedAnswer;
}

os::WindowHandle LogReporter::openProgress(const char* /*templateName*/, os::WindowHandle /*owner*/,
                                           os::DialogProc /*proc*/) {
    return nullptr;
}

}  // namespace vl
