// The untyped core of PtrList: the operations that move items.
#include "core/PtrList.h"

#include <algorithm>

namespace torivela {

void PtrListCore::InsertBeforeCursor(void* item) {
    if (cursor == None) {
        PushBack(item);
        return;
    }
    items.insert(items.begin() + static_cast<ptrdiff_t>(cursor), item);
    ++cursor; // still on the same item
}

void* PtrListCore::RemoveAtCursor() {
    if (cursor == None) return nullptr;
    items.erase(items.begin() + static_cast<ptrdiff_t>(cursor));
    if (cursor < items.size()) return items[cursor];
    // After removing the tail the cursor rests on the new tail, but iteration
    // is told it has ended.
    cursor = items.empty() ? None : items.size() - 1;
    return nullptr;
}

void* PtrListCore::Remove(const void* item) {
    const auto found = std::find(items.begin(), items.end(), item);
    if (found == items.end()) {
        cursor = None;
        return nullptr;
    }
    cursor = static_cast<size_t>(found - items.begin());
    return RemoveAtCursor();
}

void* PtrListCore::At(int32_t index) {
    if (index < 0 || index >= Count()) {
        cursor = None;
        return nullptr;
    }
    cursor = static_cast<size_t>(index);
    return items[cursor];
}

} // namespace torivela
