// A PtrList that owns its items: each was made by Owned::make, and the list destroys and gives it
// back when it is cleared or goes. The nodes are walked as in a PtrList.
#pragma once

#include "runtime/owned.h"
#include "runtime/ptr_list.h"

namespace vl {

template <typename T>
class OwnedList : private PtrList<T> {
  public:
    using Node = typename PtrList<T>::Node;
    using PtrList<T>::head;
    using PtrList<T>::tail;

    OwnedList() = default;
    ~OwnedList() { clear(); }
    OwnedList(const OwnedList&) = delete;
    OwnedList& operator=(const OwnedList&) = delete;

    // Appends the item, which the list owns from then on; false when no node could be had, and
    // the item stays with its owner.
    bool append(Owned<T>& item) {
        PtrList<T>::add(item.get());
        if (tail == nullptr || tail->item != item.get()) return false;
        item.release();
        return true;
    }

    // Destroys and gives back every item, then frees the nodes.
    void clear() {
        for (Node* n = head; n != nullptr; n = n->next)
            Owned<T>::adopt(n->item).reset();
        PtrList<T>::clear();
    }
};

}  // namespace vl
