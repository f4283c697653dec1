/*
 * Keeps this run's disk changes as an ordered list of steps, which undo reverses and commit makes
 * final; both end by emptying the list, so a second call does nothing. The order matters: a
 * replaced file is recorded first as kept, then as made, so the backward walk deletes the new file
 * before renaming the old one into its place.
 */
#include "install/rollback_list.h"

#include <cstring>

#include "platform/platform.h"
#include "runtime/internal_error.h"
#include "runtime/memory.h"

namespace vl {
namespace {

bool SameIgnoringAsciiCase(const char* a, const char* b) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
    for (; *a != '\0' && *b != '\0'; ++a, ++b)
        if (lower(*a) != lower(*b)) return false;
    // Equal only if both ended together: "ab" against "abc" compares the terminator with 'c' and
    // fails.
    return *a == *b;
}

}  // namespace

bool RollbackList::holdsKept(const char* kept) const {
    for (const auto* n = steps.head; n != nullptr; n = n->next) {
        const RollbackStep* step = n->item;
        if (step->kind == kKeptFile && SameIgnoringAsciiCase(step->kept.get(), kept)) return true;
    }
    return false;
}

bool RollbackList::record(std::int32_t kind, const char* path, const char* kept) {
    Owned<RollbackStep> step = Owned<RollbackStep>::make(1480, kind, OwnedText(), OwnedText());
    if (!step) return false;
    step->path = OwnedText::copy(1482, path);
    if (kept != nullptr) step->kept = OwnedText::copy(1483, kept);
    // A missing kept path counts as a failure only when one was asked for, and a step with a
    // failed copy is never appended.
    const bool copied = step->path && (kept == nullptr || step->kept);
    return copied && steps.append(step);
}

bool RollbackList::madeFile(const char* path) {
    return record(kMadeFile, path, nullptr);
}

bool RollbackList::madeFolder(const char* path) {
    return record(kMadeFolder, path, nullptr);
}

bool RollbackList::keptFile(const char* original, const char* kept) {
    return record(kKeptFile, original, kept);
}

void RollbackList::undo() {
    os::Files& files = os::files();
    // Folders are recorded before the files made in them, so starting at the tail empties a folder
    // before its removal is tried.
    for (const auto* n = steps.tail; n != nullptr; n = n->prev) {
        const RollbackStep* step = n->item;
        switch (step->kind) {
            case kMadeFile:
                files.deleteFile(step->path.get());
                break;
            case kMadeFolder:
                files.removeFolder(step->path.get());  // only when empty: a user's file keeps it
                break;
            default:
                // The file made in its place was deleted by a newer step, so the name is free.
                files.renameFile(step->kept.get(), step->path.get());
                break;
        }
    }
    forget();
}

void RollbackList::commit() {
    os::Files& files = os::files();
    // Only kept files need work here; made files and folders are the result of the run and stay.
    for (const auto* n = steps.head; n != nullptr; n = n->next) {
        const RollbackStep* step = n->item;
        // A kept file that cannot be deleted now is found by the next run under its name.
        if (step->kind == kKeptFile) files.deleteFile(step->kept.get());
    }
    forget();
}

void RollbackList::forget() {
    steps.clear();
}

}  // namespace vl
