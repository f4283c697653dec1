#include "install/run_journal.h"

#include <cstring>

#include "install/registry_step.h"
#include "install/run_journal_name.h"
#include "platform/platform.h"
#include "runtime/grow_array.h"
#include "runtime/path_characters.h"

namespace vl {
namespace {

constexpr char kFirstLine[] = "Velmora run journal\n";
constexpr char kKeptSeparator = '|';
constexpr std::size_t kLongestField = kPathBufferSize - 1;
// A record holds two paths of at most 259 characters (or a key, a name and an earlier value),
// its kind, a space, two separators and the line end.
constexpr std::size_t kLongestRecord = 2 * kLongestField + kPreviousValueSize + 5;

// The letters of the journal and the steps they are, with how many texts each holds and
// whether its second may be empty (a value's name, for the default value).
struct RecordKind {
    char letter;
    std::int32_t step;
    int fields;
    bool emptySecond;
};
constexpr RecordKind kRecordKinds[] = {
    {RunJournal::kMadeFolder, RollbackStep::kMadeFolder, 1, false},
    {RunJournal::kMadeFile, RollbackStep::kMadeFile, 1, false},
    {RunJournal::kKeptFile, RollbackStep::kKeptFile, 2, false},
    {RunJournal::kMadeKey, RollbackStep::kMadeKey, 1, false},
    {RunJournal::kNewValue, RollbackStep::kNewValue, 2, true},
    {RunJournal::kReplacedValue, RollbackStep::kReplacedValue, 3, true},
    {RunJournal::kMadeLink, RollbackStep::kMadeLink, 1, false},
    {RunJournal::kMadeMenuFolder, RollbackStep::kMadeMenuFolder, 1, false},
    {RunJournal::kNewProfileValue, RollbackStep::kNewProfileValue, 2, false},
    {RunJournal::kReplacedProfileValue, RollbackStep::kReplacedProfileValue, 3, false},
    {RunJournal::kAddedProfileLine, RollbackStep::kAddedProfileLine, 3, false},
};

const RecordKind* FindKind(char letter) {
    for (const RecordKind& kind : kRecordKinds)
        if (kind.letter == letter) return &kind;
    return nullptr;
}

// The separator of a record, at the start of a character: in a double-byte code page '|' can
// be the second byte of a character of a path. The line is followed by its line end, so a lead
// byte at its end reads no further than that.
const char* FindSeparator(const char* text, std::size_t length) {
    for (std::size_t i = 0; i < length; i = NextCharacter(text, i))
        if (text[i] == kKeptSeparator) return text + i;
    return nullptr;
}

// The texts of a record, split at its separators (the last text keeps any further one).
struct Fields {
    char text[3][kPreviousValueSize];
    int count = 0;
};

bool SplitFields(const char* text, std::size_t length, int wanted, Fields& out) {
    while (true) {
        const char* split = out.count + 1 < wanted ? FindSeparator(text, length) : nullptr;
        const std::size_t n = split != nullptr ? static_cast<std::size_t>(split - text) : length;
        const std::size_t limit = out.count == 2 ? kPreviousValueSize - 1 : kLongestField;
        if (n > limit) return false;
        std::memcpy(out.text[out.count], text, n);
        out.text[out.count++][n] = '\0';
        if (split == nullptr) return out.count == wanted;
        text = split + 1;
        length -= n + 1;
    }
}

// One line without its end; false for a line that is no step of ours (it is skipped).
bool ParseRecord(const char* line, std::size_t length, JournalContents& out) {
    if (length == 1 && line[0] == RunJournal::kCommitted) {
        out.committed = true;
        return true;
    }
    if (length < 3 || line[1] != ' ') return false;
    if (line[0] == RunJournal::kRemovalDone) {
        out.removalDone = true;
        return true;
    }
    const RecordKind* kind = FindKind(line[0]);
    if (kind == nullptr) return false;
    Fields fields;
    if (!SplitFields(line + 2, length - 2, kind->fields, fields)) return false;
    for (int i = 0; i < fields.count; ++i)
        if (fields.text[i][0] == '\0' && !(i == 1 && kind->emptySecond)) return false;
    Owned<RollbackStep> step =
        MakeRollbackStep(kind->step, fields.text[0], fields.count > 1 ? fields.text[1] : nullptr,
                         fields.count > 2 ? fields.text[2] : nullptr);
    return step && out.steps.append(step);
}

}  // namespace

bool RunJournalPath(const char* folder, PathBuffer& out) {
    CopyPath(out, folder);
    return AppendPathComponent(out, kRunJournalName) != 0;
}

bool RunJournal::begin(const char* folder, const MadeLevels& made) {
    close();
    if (!RunJournalPath(folder, path_)) return false;
    file_ = os::files().openStream(path_, "wb");
    if (!file_) return false;
    // One write: a journal that exists names every level made, so that none is left behind.
    GrowArray<char> text;
    std::size_t n = sizeof kFirstLine - 1;
    std::size_t size = n;
    for (int i = 0; i < made.count; ++i)
        size += 3 + static_cast<std::size_t>(made.ends[i]);
    text.resize(static_cast<std::int32_t>(size));
    bool ok = text.count == static_cast<std::int32_t>(size);
    if (ok) std::memcpy(text.data, kFirstLine, n);
    for (int i = 0; ok && i < made.count; ++i) {
        const auto length = static_cast<std::size_t>(made.ends[i]);
        text.data[n++] = kMadeFolder;
        text.data[n++] = ' ';
        std::memcpy(text.data + n, folder, length);
        n += length;
        text.data[n++] = '\n';
    }
    if (ok && file_->write(text.data, n) == n && file_->flushThrough()) return true;
    end();
    return false;
}

bool RunJournal::record(char kind, const char* path, const char* kept, const char* previous) {
    if (!file_) return false;
    char line[kLongestRecord + 1];
    std::size_t n = 0;
    auto put = [&](const char* text, bool field) {
        const std::size_t length = std::strlen(text);
        if (n + length > kLongestRecord) return false;
        if (field && FindSeparator(text, length) != nullptr) return false;
        std::memcpy(line + n, text, length);
        n += length;
        return true;
    };
    const char head[3] = {kind, ' ', '\0'};
    const char separator[2] = {kKeptSeparator, '\0'};
    bool fits = kind == kCommitted ? put("C", false) : put(head, false) && put(path, true);
    if (kept != nullptr) fits = fits && put(separator, false) && put(kept, true);
    if (previous != nullptr) fits = fits && put(separator, false) && put(previous, true);
    fits = fits && put("\n", false);
    // One write for the whole record: a cut-off leaves it whole or without its line end.
    return fits && file_->write(line, n) == n && file_->flushThrough();
}

bool RunJournal::end() {
    if (path_[0] == '\0') return true;
    close();
    const bool deleted = os::files().deleteFile(path_) || os::IsNotThere(os::files().lastError());
    path_[0] = '\0';
    return deleted;
}

void RunJournal::close() {
    if (!file_) return;
    file_->close();
    file_.reset();
}

bool ReadRunJournal(const char* path, JournalContents& out) {
    std::unique_ptr<os::FileStream> file = os::files().openStream(path, "rb");
    if (!file) return false;
    GrowArray<char> text;
    char chunk[4096];
    std::size_t got;
    bool stored = true;
    while (stored && (got = file->read(chunk, sizeof chunk)) > 0) {
        const std::int32_t at = text.count;
        text.resize(at + static_cast<std::int32_t>(got));
        stored = text.count == at + static_cast<std::int32_t>(got);
        if (stored) std::memcpy(text.data + at, chunk, got);
    }
    file->close();
    if (!stored) return false;  // out of memory: a journal read in part is no guide
    const std::size_t size = static_cast<std::size_t>(text.count);
    const std::size_t first = sizeof kFirstLine - 1;
    if (size < first || std::memcmp(text.data, kFirstLine, first) != 0) {
        out.foreign =
            size > 0 && std::memcmp(text.data, kFirstLine, size < first ? size : first) != 0;
        return true;
    }
    // Every whole line after the first; a last one without its end was cut off.
    for (std::size_t start = first; start < size;) {
        const char* end =
            static_cast<const char*>(std::memchr(text.data + start, '\n', size - start));
        if (end == nullptr) break;
        const auto length = static_cast<std::size_t>(end - (text.data + start));
        ParseRecord(text.data + start, length, out);
        start += length + 1;
    }
    return true;
}

}  // namespace vl
