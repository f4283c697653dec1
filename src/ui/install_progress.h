// The progress function of every extraction: moves the Installing dialog's bar, keeps the
// windows responsive, and stops the decode after a write failure or a confirmed Cancel.
#pragma once

namespace vl {

// 1 to go on, 0 to stop. The fraction the decoder passes is ignored: the bar measures the bytes
// written over the whole run. The queue is drained when the percentage moves and otherwise at
// most every DrainPacer::kIntervalMs of the tick count (the first call always drains).
int InstallProgress(double fraction);

// Drains the thread's message queue on behalf of the Installing dialog, until the queue is
// empty or a cancel has been confirmed.
void PumpInstallingMessages();

}  // namespace vl
