// How the process ends after a broken assumption: the debugger's attention, the streams flushed,
// the exit.
#pragma once

namespace vl::os {

class Termination {
  public:
    virtual ~Termination() = default;

    // IsDebuggerPresent, looked up at run time; false where the function does not exist.
    virtual bool debuggerAttached() = 0;
    virtual void breakIntoDebugger() = 0;

    // Closes every open stream of the buffered file library (flushing what they hold).
    virtual void closeAllStreams() = 0;
    [[noreturn]] virtual void exit(unsigned code) = 0;
};

}  // namespace vl::os
