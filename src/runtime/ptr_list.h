// An ordered, doubly linked list of item addresses; the list owns its nodes, not its items.
#pragma once

#include "runtime/internal_error.h"
#include "runtime/memory.h"

namespace vl {

template <typename T>
class PtrList {
  public:
    struct Node {
        Node* prev;
        Node* next;
        T* item;
    };

    PtrList() = default;
    ~PtrList() { clear(); }
    PtrList(const PtrList&) = delete;
    PtrList& operator=(const PtrList&) = delete;

    // Appends p at the tail; when no node can be allocated the list stays as it was (the tail
    // then holds another item). Adding an item that is already in the list is a programming
    // error.
    PtrList& add(T* p) {
        for (Node* n = tail; n != nullptr; n = n->prev)
            if (n->item == p) InternalError(kSourceFile, 665);

        auto* node = static_cast<Node*>(AllocateBlock(kSourceFile, 666, sizeof(Node)));
        // Like a failed GrowArray::resize, a node that cannot be had leaves the list as it was;
        // a caller that must know looks at the tail afterwards.
        if (node == nullptr) return *this;
        node->item = p;
        node->next = nullptr;
        node->prev = tail;
        if (tail != nullptr) tail->next = node;
        tail = node;
        if (head == nullptr) head = node;
        return *this;
    }

    // Frees every node (not the items).
    void clear() {
        Node* n = head;
        while (n != nullptr) {
            Node* next = n->next;
            FreeBlock(n);
            n = next;
        }
        tail = nullptr;
        head = nullptr;
    }

    Node* head = nullptr;
    Node* tail = nullptr;
};

}  // namespace vl
