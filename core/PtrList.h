// A list of item pointers with one built-in cursor. The list never owns its
// items. Iteration runs through the cursor, so only one iteration of a list
// may be in progress at a time; RemoveAtCursor returns the item iteration
// continues with, which makes "visit and remove" loops simple.
//
// The pointers sit in one array, so a walk reads consecutive memory and
// appending reuses capacity: the cursor is an index. Removing or inserting in
// the middle moves the items after it; RemoveIf takes out many in one pass.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace torivela {

class PtrListCore {
public:
    PtrListCore() = default;
    PtrListCore(const PtrListCore&) = delete;
    PtrListCore& operator=(const PtrListCore&) = delete;

    void* First() {
        for (size_t i = 1; i <= PrefetchAhead && i < items.size(); ++i)
            __builtin_prefetch(items[i]);
        cursor = items.empty() ? None : 0;
        return Current();
    }
    void* Last() {
        cursor = items.empty() ? None : items.size() - 1;
        return Current();
    }
    // A forward walk asks the memory for the items a few places ahead: walks
    // mostly use each item at once, and items lie all over the heap.
    void* Next() {
        if (cursor == None) return nullptr;
        if (++cursor == items.size()) {
            cursor = None;
            return nullptr;
        }
        if (cursor + PrefetchAhead < items.size())
            __builtin_prefetch(items[cursor + PrefetchAhead]);
        return items[cursor];
    }
    void* Prev() {
        if (cursor == None) return nullptr;
        cursor = cursor == 0 ? None : cursor - 1;
        return Current();
    }
    void PushBack(void* item) { items.push_back(item); }
    void InsertBeforeCursor(void* item);
    void* RemoveAtCursor();
    void* Remove(const void* item);
    void* At(int32_t index);
    void Clear() {
        items.clear();
        cursor = None;
    }
    int32_t Count() const { return static_cast<int32_t>(items.size()); }

    // Takes out, in one pass, every item for which take(item) is true, keeping
    // the order of the others; each one taken is passed to taken(item) in list
    // order once the list no longer holds it. The cursor is unset first.
    template <class Take, class Taken> void RemoveIf(Take take, Taken taken) {
        cursor = None;
        std::vector<void*> out;
        out.swap(removed); // taken may walk or change this list
        size_t kept = 0;
        for (size_t i = 0; i < items.size(); ++i) {
            if (i + PrefetchAhead < items.size()) __builtin_prefetch(items[i + PrefetchAhead]);
            void* item = items[i];
            if (take(item)) {
                out.push_back(item);
            } else {
                items[kept++] = item;
            }
        }
        items.resize(kept);
        for (void* item : out)
            taken(item);
        out.clear();
        removed.swap(out);
    }

private:
    static constexpr size_t None = SIZE_MAX;
    static constexpr size_t PrefetchAhead = 4;
    void* Current() const { return cursor == None ? nullptr : items[cursor]; }

    std::vector<void*> items;
    // What RemoveIf took out, kept to reuse its memory.
    std::vector<void*> removed;
    size_t cursor = None;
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
    template <class Take, class Taken> void RemoveIf(Take take, Taken taken) {
        core.RemoveIf([&take](void* item) { return take(static_cast<T*>(item)); },
                      [&taken](void* item) { taken(static_cast<T*>(item)); });
    }

private:
    PtrListCore core;
};

} // namespace torivela
