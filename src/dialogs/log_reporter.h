// The reporter of an unattended run: no window at all; each step, each message and each
// question with the answer taken goes to a plain-text log, when one was asked for.
//
// The log never destroys a file: it is written only as a new file, or over an earlier log of
// ours, known by its first line. Each entry is handed to the system as soon as it is written,
// so that a run that is killed still leaves its last step.
#pragma once

#include <memory>

#include "dialogs/reporter.h"
#include "platform/file_stream.h"

namespace vl {

// The first line of every log, whichever program wrote it.
extern const char kLogHeader[];

// What the log may be written to: a file that does not exist yet, in a folder that does, or a
// log of ours. A folder, a path in a missing folder and any other existing file (a module, the
// uninstall information, a file of the system) are refused.
bool IsLogTargetAcceptable(const char* path);

class LogReporter final : public Reporter {
  public:
    enum class Replacing {
        kEarlierLog,  // an earlier log of ours is replaced
        kNothing,     // only a new file is written
    };

    // Without a path, when the path is not acceptable, or when the file cannot be made,
    // nothing is written; the run goes on.
    explicit LogReporter(const char* path, Replacing replacing = Replacing::kEarlierLog);
    ~LogReporter() override;
    LogReporter(const LogReporter&) = delete;
    LogReporter& operator=(const LogReporter&) = delete;

    bool writing() const { return log_ != nullptr; }

    // The first step of an unattended run, the program's caption, and its last, the exit code.
    void runBegins();
    void runEnds(int exitCode);

    void step(const char* text) override;
    void tell(os::WindowHandle owner, const char* text) override;
    void tellEvenWithoutOwner(os::WindowHandle owner, const char* text) override;
    bool confirm(os::WindowHandle owner, const char* text) override;
    int ask(const PageQuestion& question) override;
    os::WindowHandle openProgress(const char* templateName, os::WindowHandle owner,
                                  os::DialogProc proc) override;

  private:
    // One entry: the prefix, then the text with each line break of a message kept as a line
    // of its own, indented under the first; then handed to the system.
    void write(const char* prefix, const char* text);

    std::unique_ptr<os::FileStream> log_;
};

}  // namespace vl
