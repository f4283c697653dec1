// An ordered, doubly linked list of item addresses; the list owns its nodes, not its items.
#pragma once

namespace vl {

class PtrList {
  public:
    struct Node {
        Node* prev;
        Node* next;
        void* item;
    };

    PtrList() = default;
    ~PtrList() { clear(); }
    PtrList(const PtrList&) = delete;
    PtrList& operator=(const PtrList&) = delete;

    // Appends p at the tail; when no node can be allocated the list stays as it was (the tail
    // then holds another item). Adding an item that is already in the list is a programming
    // error.
    PtrList& add(void* p);
    // Frees every node (not the items).
    void clear();

    Node* head = nullptr;
    Node* tail = nullptr;
};

}  // namespace vl
