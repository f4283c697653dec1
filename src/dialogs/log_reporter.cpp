/*
 * Records what an unattended run would have shown in a text file and answers each question with
 * its preset choice. While a LogReporter exists it also receives internal errors, through the
 * pointer reporting and the hook set in the constructor. That pointer holds one object, so a
 * second reporter would take the role over from the first.
 */
#include "dialogs/log_reporter.h"

#include <cstdio>
#include <cstring>

#include "platform/platform.h"
#include "runtime/internal_error.h"

namespace vl {
namespace {

// The log in use: an internal error of an unattended run is written there, never shown.
LogReporter* reporting = nullptr;

void LogInternalError(const char* text) {
    if (reporting == nullptr) return;
    char report[1100];
    std::snprintf(report, sizeof report, "Internal error\n%s", text);
    reporting->tell(nullptr, report);
}

}  // namespace

LogReporter::LogReporter(const char* path) {
    if (path != nullptr && path[0] != '\0') log_ = os::files().openStream(path, "wb");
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
    // "a\nb" becomes "a", a line break, four spaces and "b", so a line without indent starts a new
    // entry.
    for (const char* p = text; *p != '\0'; ++p) {
        if (*p == '\n')
            log_->write("\r\n    ", 6);
        else
            log_->putByte(static_cast<unsigned char>(*p));
    }
    log_->write("\r\n", 2);
}

void LogReporter::step(const char* text) {
    write("", text);
}

void LogReporter::tell(os::WindowHandle /*owner*/, const char* text) {
    write("Message: ", text);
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
