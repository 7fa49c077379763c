// The untyped core of PtrList.
#include "core/PtrList.h"

namespace torivela {

// Keeps heap-allocated nodes linked between a head and a tail and moves one shared cursor along
// them. First, Last and At place the cursor, Next and Prev step it, and inserting or removing acts
// where it stands, so a walk starts with a placing call. A null result ends a walk, which makes a
// stored null item look like the end.
PtrListCore::~PtrListCore() {
    Clear();
}

void* PtrListCore::First() {
    cursor = head;
    return cursor ? cursor->item : nullptr;
}

void* PtrListCore::Last() {
    cursor = tail;
    return cursor ? cursor->item : nullptr;
}

void* PtrListCore::Next() {
    // Once the cursor has run off an end, Next and Prev both stay at null; only a placing call
    // such as First restarts the walk.
    if (!cursor) return nullptr;
    cursor = cursor->next;
    return cursor ? cursor->item : nullptr;
}

void* PtrListCore::Prev() {
    if (!cursor) return nullptr;
    cursor = cursor->prev;
    return cursor ? cursor->item : nullptr;
}

void PtrListCore::PushBack(void* item) {
    Node* node = new Node{nullptr, tail, item};
    if (tail) {
        tail->next = node;
    } else {
        head = node;
    }
    tail = node;
    ++count;
}

void PtrListCore::InsertBeforeCursor(void* item) {
    // A walk that ran to its end leaves no cursor, so the item is appended: a sorted insert needs
    // no special case for the largest item.
    if (!head || !cursor) {
        PushBack(item);
        return;
    }
    Node* node = new Node{cursor, cursor->prev, item};
    if (cursor->prev) {
        cursor->prev->next = node;
    } else {
        head = node;
    }
    cursor->prev = node;
    ++count;
}

void* PtrListCore::RemoveAtCursor() {
    if (!cursor) return nullptr;
    Node* node = cursor;
    Node* prev = node->prev;
    Node* next = node->next;
    if (prev) {
        prev->next = next;
    } else {
        head = next;
    }
    if (next) {
        next->prev = prev;
    } else {
        tail = prev;
    }
    delete node;
    --count;
    // After removing the tail the cursor rests on the new tail, but iteration
    // is told it has ended.
    if (next) {
        cursor = next;
        return next->item;
    }
    // With A, B, C and the cursor on C, this leaves it on B, so a following InsertBeforeCursor
    // puts its item between A and B.
    cursor = prev;
    return nullptr;
}

// Takes out the first match only and moves the shared cursor, which disturbs a walk in progress.
// Null means either no match or that the tail was removed.
void* PtrListCore::Remove(const void* item) {
    for (Node* node = head; node; node = node->next) {
        if (node->item == item) {
            cursor = node;
            return RemoveAtCursor();
        }
    }
    cursor = nullptr;
    return nullptr;
}

void* PtrListCore::At(int32_t index) {
    if (index < 0 || index >= count) {
        cursor = nullptr;
        return nullptr;
    }
    cursor = head;
    for (int32_t i = 0; i < index; ++i)
        cursor = cursor->next;
    return cursor->item;
}

void PtrListCore::Clear() {
    Node* node = head;
    while (node) {
        Node* next = node->next;
        delete node;
        node = next;
    }
    head = tail = cursor = nullptr;
    count = 0;
}

} // namespace torivela
