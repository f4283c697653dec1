// The reporter of an unattended run: no window at all; each step, each message and each
// question with the answer taken goes to a plain-text log, when one was asked for.
#pragma once

#include <memory>

#include "dialogs/reporter.h"
#include "platform/file_stream.h"

namespace vl {

class LogReporter final : public Reporter {
  public:
    // Without a path, or when the file cannot be made, nothing is written; the run goes on.
    explicit LogReporter(const char* path);
    ~LogReporter() override;
    LogReporter(const LogReporter&) = delete;
    LogReporter& operator=(const LogReporter&) = delete;

    bool writing() const { return log_ != nullptr; }

    void step(const char* text) override;
    void tell(os::WindowHandle owner, const char* text) override;
    int ask(const PageQuestion& question) override;
    os::WindowHandle openProgress(const char* templateName, os::WindowHandle owner,
                                  os::DialogProc proc) override;

  private:
    // One entry: the prefix, then the text with each line break of a message kept as a line
    // of its own, indented under the first.
    void write(const char* prefix, const char* text);

    std::unique_ptr<os::FileStream> log_;
};

}  // namespace vl
