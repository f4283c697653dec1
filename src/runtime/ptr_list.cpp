#include "runtime/ptr_list.h"

#include "runtime/internal_error.h"
#include "runtime/memory.h"

namespace vl {

PtrList& PtrList::add(void* p) {
    for (Node* n = tail; n != nullptr; n = n->prev)
        if (n->item == p) InternalError(kSourceFile, 665);

    auto* node = static_cast<Node*>(AllocateBlock(kSourceFile, 666, sizeof(Node)));
    // Like a failed GrowArray::resize, a node that cannot be had leaves the list as it was; a
    // caller that must know looks at the tail afterwards.
    if (node == nullptr) return *this;
    node->item = p;
    node->next = nullptr;
    node->prev = tail;
    if (tail != nullptr) tail->next = node;
    tail = node;
    if (head == nullptr) head = node;
    return *this;
}

void PtrList::clear() {
    Node* n = head;
    while (n != nullptr) {
        Node* next = n->next;
        FreeBlock(n);
        n = next;
    }
    tail = nullptr;
    head = nullptr;
}

}  // namespace vl
