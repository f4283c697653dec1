#include "install/rollback_list.h"

#include <cstring>

#include "platform/platform.h"
#include "runtime/internal_error.h"
#include "runtime/memory.h"

namespace vl {
namespace {

char* CopyText(int line, const char* text) {
    const std::size_t n = std::strlen(text) + 1;
    auto* copy = static_cast<char*>(AllocateBlock(kSourceFile, line, static_cast<std::int32_t>(n)));
    if (copy != nullptr) std::memcpy(copy, text, n);
    return copy;
}

void FreeStep(RollbackStep* step) {
    FreeBlock(step->path);
    FreeBlock(step->kept);
    FreeBlock(step);
}

bool SameIgnoringAsciiCase(const char* a, const char* b) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
    for (; *a != '\0' && *b != '\0'; ++a, ++b)
        if (lower(*a) != lower(*b)) return false;
    return *a == *b;
}

}  // namespace

bool RollbackList::holdsKept(const char* kept) const {
    for (const PtrList::Node* n = steps.head; n != nullptr; n = n->next) {
        const auto* step = static_cast<const RollbackStep*>(n->item);
        if (step->kind == kKeptFile && SameIgnoringAsciiCase(step->kept, kept)) return true;
    }
    return false;
}

bool RollbackList::record(std::int32_t kind, const char* path, const char* kept) {
    auto* step = static_cast<RollbackStep*>(AllocateBlock(kSourceFile, 1480, sizeof(RollbackStep)));
    if (step == nullptr) return false;
    step->kind = kind;
    step->path = CopyText(1482, path);
    step->kept = kept == nullptr ? nullptr : CopyText(1483, kept);
    const bool copied = step->path != nullptr && (kept == nullptr || step->kept != nullptr);
    if (copied) steps.add(step);
    if (!copied || steps.tail == nullptr || steps.tail->item != step) {
        FreeStep(step);
        return false;
    }
    return true;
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
    for (PtrList::Node* n = steps.tail; n != nullptr; n = n->prev) {
        const auto* step = static_cast<const RollbackStep*>(n->item);
        switch (step->kind) {
            case kMadeFile:
                files.deleteFile(step->path);
                break;
            case kMadeFolder:
                files.removeFolder(step->path);  // only when empty: a user's file keeps it
                break;
            default:
                // The file made in its place was deleted by a newer step, so the name is free.
                files.renameFile(step->kept, step->path);
                break;
        }
    }
    forget();
}

void RollbackList::commit() {
    os::Files& files = os::files();
    for (PtrList::Node* n = steps.head; n != nullptr; n = n->next) {
        const auto* step = static_cast<const RollbackStep*>(n->item);
        // A kept file that cannot be deleted now is found by the next run under its name.
        if (step->kind == kKeptFile) files.deleteFile(step->kept);
    }
    forget();
}

void RollbackList::forget() {
    for (PtrList::Node* n = steps.head; n != nullptr; n = n->next)
        FreeStep(static_cast<RollbackStep*>(n->item));
    steps.clear();
}

}  // namespace vl
