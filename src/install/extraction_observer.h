// What an extraction tells whoever shows it to the user. The install code decides what happened
// and when; the observer only shows it, so the extraction never reaches into a dialog itself.
#pragma once

#include "package/lz_decoder.h"

namespace vl {

class ExtractionObserver {
  public:
    // A target file was opened for its contents (an empty file too).
    virtual void fileStarted(const char* path) = 0;
    // The file that fileStarted announced is closed, complete or not.
    virtual void fileFinished() = 0;
    // The first failure of an extraction to write path; not called once the user has
    // confirmed Cancel.
    virtual void writeFailed(const char* path) = 0;
    // What the decoder calls as it goes, with the part of the stream decoded; 1 to go on, 0 to
    // stop the decode. It is called for half of all symbols, so the decoder gets the function
    // itself rather than a way through the observer.
    virtual ProgressFn progressFunction() = 0;

  protected:
    ~ExtractionObserver() = default;
};

// From now on extractions report to the observer, which must outlive them; null gives back the
// silent one, which shows nothing and stops a decode only after a write failure or a Cancel.
void ObserveExtractions(ExtractionObserver* observer);

ExtractionObserver& TheExtractionObserver();

}  // namespace vl
