/*
 * Holds the single observer that extractions report to, starting with a silent default so that
 * reporting code needs no null check.
 */
#include "install/extraction_observer.h"

#include "catalogue/setup_state.h"

namespace vl {
namespace {

class SilentObserver final : public ExtractionObserver {
  public:
    void fileStarted(const char* /*path*/) override {}
    void fileFinished() override {}
    void writeFailed(const char* /*path*/) override {}
    int progress(double /*fraction*/) override {
        return State().writeFailed || State().cancelRequested ? 0 : 1;
    }
};

SilentObserver silent;
ExtractionObserver* current = &silent;

}  // namespace

void ObserveExtractions(ExtractionObserver* observer) {
    // The pointer is kept but not owned: an observer that is about to be destroyed has to be
    // replaced first.
    current = observer != nullptr ? observer : &silent;
}

ExtractionObserver& TheExtractionObserver() {
    return *current;
}

int ReportExtractionProgress(double fraction) {
    return current->progress(fraction);
}

}  // namespace vl
