// A doubly linked list of item pointers with one built-in cursor. The list owns
// its nodes, never its items. Iteration runs through the cursor, so only one
// iteration of a list may be in progress at a time; RemoveAtCursor returns the
// item iteration continues with, which makes "visit and remove" loops simple.
#pragma once

#include <cstdint>

namespace torivela {

class PtrListCore {
public:
    PtrListCore() = default;
    ~PtrListCore();
    PtrListCore(const PtrListCore&) = delete;
    PtrListCore& operator=(const PtrListCore&) = delete;

    void* First();
    void* Last();
    void* Next();
    void* Prev();
    void PushBack(void* item);
    void InsertBeforeCursor(void* item);
    void* RemoveAtCursor();
    void* Remove(const void* item);
    void* At(int32_t index);
    void Clear();
    int32_t Count() const { return count; }

private:
    struct Node {
        Node* next;
        Node* prev;
        void* item;
    };
    Node* head = nullptr;
    Node* tail = nullptr;
    Node* cursor = nullptr;
    int32_t count = 0;
};

template <typename T> class PtrList {
public:
    T* First() { return static_cast<T*>(core.First()); }
    T* Last() { return static_cast<T*>(core.Last()); }
    T* Next() { return static_cast<T*>(core.Next()); }
    T* Prev() { return static_cast<T*>(core.Prev()); }
    void PushBack(T* item) { core.PushBack(item); }
    void InsertBeforeCursor(T* item) { core.InsertBeforeCursor(item); }
    T* RemoveAtCursor() { return static_cast<T*>(core.RemoveAtCursor()); }
    T* Remove(const T* item) { return static_cast<T*>(core.Remove(item)); }
    T* At(int32_t index) { return static_cast<T*>(core.At(index)); }
    void Clear() { core.Clear(); }
    int32_t Count() const { return core.Count(); }

private:
    PtrListCore core;
};

} // namespace torivela
