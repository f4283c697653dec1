// Whom the setup and the uninstaller tell what happens, and ask what to do: the user, through
// message boxes and pages, or, in an unattended run, a log that records each message and the
// answer taken in the user's place. The logic speaks to the reporter in use and never needs to
// know which one it is.
#pragma once

#include <cstdint>

#include "platform/windows.h"

namespace vl {

// A page that puts a choice to the user, and what an unattended run chooses instead.
struct PageQuestion {
    const char* templateName;
    os::DialogProc proc;
    const char* text;              // what the page says, for the log
    int unattendedAnswer;          // the end code taken in the user's place
    const char* unattendedChoice;  // that answer in words, for the log
};

class Reporter {
  public:
    virtual ~Reporter() = default;

    // A step of the run begins; only a log shows it.
    virtual void step(const char* text) = 0;
    // A message the user reads and confirms, over the owner.
    virtual void tell(os::WindowHandle owner, const char* text) = 0;
    // The same, never lost with its owner: when the owner is gone, the message shows over no
    // window, modal to the whole program.
    virtual void tellEvenWithoutOwner(os::WindowHandle owner, const char* text) = 0;
    // A question answered Yes or No over the owner (without one, modal to the whole program):
    // true for Yes only. An unattended run takes No, since nobody has said to go on.
    virtual bool confirm(os::WindowHandle owner, const char* text) = 0;
    // The page's end code, or the unattended answer.
    virtual int ask(const PageQuestion& question) = 0;
    // A modeless progress dialog over the owner, or null when none is shown.
    virtual os::WindowHandle openProgress(const char* templateName, os::WindowHandle owner,
                                          os::DialogProc proc) = 0;
};

// The reporter in use: the user's message boxes and pages unless another one was put in place.
Reporter& TheReporter();
// A step of the run to the reporter in use (only a log shows it).
void ReportStep(const char* text);

// Puts the reporter in place for the rest of the run; null brings the user's back.
void UseReporter(Reporter* reporter);

}  // namespace vl
