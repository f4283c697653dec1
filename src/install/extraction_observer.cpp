/*
 * Keeps the one observer that extractions report to, with a silent one as default so that the
 * pointer is never null.
 */
#include "install/extraction_observer.h"

#include "catalogue/setup_state.h"

namespace vl {
namespace {

// Reads both flags afresh from the setup state, so a Cancel stops the decode at the next call.
int GoOnUnlessStopped(double /*fraction*/) {
    return State().writeFailed || State().cancelRequested ? 0 : 1;
}

class SilentObserver final : public ExtractionObserver {
  public:
    void fileStarted(const char* /*path*/) override {}
    void fileFinished() override {}
    void writeFailed(const char* /*path*/) override {}
    ProgressFn progressFunction() override { return GoOnUnlessStopped; }
};

SilentObserver silent;
ExtractionObserver* current = &silent;

}  // namespace

void ObserveExtractions(ExtractionObserver* observer) {
    current = observer != nullptr ? observer : &silent;
}

ExtractionObserver& TheExtractionObserver() {
    return *current;
}

}  // namespace vl
