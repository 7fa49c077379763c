// The script engine's stack container: a doubly linked list that owns a copy of
// each element, with one cursor that marks the node the last peek looked at.
#pragma once

#include <cstdint>
#include <list>
#include <optional>
#include <utility>

namespace torivela {

template <typename T> class OwningList {
public:
    // Appends a copy of the element; its key is the count before the add.
    void Add(T element) {
        nodes.push_back(Node{count, std::move(element)});
        ++count;
    }

    // Points the cursor at the tail and returns its element (null when empty).
    T* PeekTail() {
        if (nodes.empty()) {
            cursor.reset();
            return nullptr;
        }
        cursor = std::prev(nodes.end());
        return &(*cursor)->element;
    }

    // Frees the cursor node; the cursor moves to the next node, or to the
    // previous one when the tail was removed. Without a cursor nothing happens.
    void RemoveCursor() {
        if (!cursor) return;
        auto next = nodes.erase(*cursor);
        --count;
        if (next != nodes.end()) {
            cursor = next;
        } else if (!nodes.empty()) {
            cursor = std::prev(nodes.end());
        } else {
            cursor.reset();
        }
    }

    // Moves the tail element into `out` and removes it; false leaves `out` untouched.
    bool PopInto(T& out) {
        T* tail = PeekTail();
        if (!tail) return false;
        out = std::move(*tail);
        RemoveCursor();
        return true;
    }

    // Drops every node, as deleting the list and making a new empty one does.
    void Reset() {
        nodes.clear();
        cursor.reset();
        count = 0;
    }

    int32_t Count() const { return count; }
    bool Empty() const { return count == 0; }

private:
    struct Node {
        int32_t key; // the count when the node was added; kept, never looked up
        T element;
    };
    std::list<Node> nodes;
    std::optional<typename std::list<Node>::iterator> cursor;
    int32_t count = 0;
};

} // namespace torivela
