// The fatal report for broken internal assumptions.
#pragma once

namespace vl {

// Every consistency check reports this source-file number with its own line number; the line
// numbers are the checks' identities.
constexpr int kSourceFile = 10;

// Shows "File %d\nLine %d" under "Internal error" and ends the process with exit code 1.
[[noreturn]] void InternalError(int file, int line);

// Where the report goes instead of the message box, for a run that may show no window (an
// unattended one); null brings the box back. The report is made before the streams are closed,
// so that it can reach a log that is still open.
void ReportInternalErrorsTo(void (*report)(const char* text));

// Nonzero when a debugger is attached to the process.
int IsDebuggerAttached();

// Host tests only: the reentry counter otherwise only ever rises, because the process ends
// within the first report.
void ResetInternalErrorForTesting();

}  // namespace vl
