// ResourceCache: loaded resources shared by name with reference counts. An entry
// remembers the pack it came from (none for a disk file); the last Release of
// an entry hands the resource back to its cache's owner to be destroyed.
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace torivela {

class PackArchive;

// Names compare without regard to the case of ASCII letters.
inline bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b) {
    auto fold = [](char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; };
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [&](char x, char y) { return fold(x) == fold(y); });
}

// The part of a path after its last directory separator (either slash), or
// the whole path when it has none.
inline std::string_view FileNamePart(std::string_view path) {
    size_t cut = path.find_last_of("\\/");
    return cut == std::string_view::npos ? path : path.substr(cut + 1);
}

template <typename T> class ResourceCache {
public:
    // Longest name an entry holds; the game's name fields are 32 bytes.
    static constexpr size_t MaxNameLength = 31;

    // The first entry from `pack` (null: a disk file) whose name matches; its
    // count is raised. Null when there is none.
    T* Acquire(const PackArchive* pack, std::string_view name) {
        for (auto& entry : entries) {
            if (entry.pack == pack && EqualsIgnoringAsciiCase(entry.name, name)) {
                ++entry.refCount;
                return entry.item.get();
            }
        }
        return nullptr;
    }

    // Adds a new entry with one holder, at the end of the list.
    T* Add(std::unique_ptr<T> item, const PackArchive* pack, std::string_view name) {
        T* raw = item.get();
        entries.push_back({std::move(item), pack, std::string(name), 1});
        return raw;
    }

    // Lowers the count of the entry holding `item`. When it reaches 0 the entry
    // leaves the cache and the item is returned to be destroyed; otherwise null.
    std::unique_ptr<T> Release(const T* item) {
        auto it = std::find_if(entries.begin(), entries.end(),
                               [&](const Entry& e) { return e.item.get() == item; });
        if (it == entries.end() || --it->refCount > 0) return nullptr;
        std::unique_ptr<T> released = std::move(it->item);
        entries.erase(it);
        return released;
    }

    void Clear() { entries.clear(); }

    // Holders of `item`; 0 when the cache does not hold it.
    int32_t RefCount(const T* item) const {
        for (const auto& entry : entries)
            if (entry.item.get() == item) return entry.refCount;
        return 0;
    }
    size_t Size() const { return entries.size(); }

private:
    struct Entry {
        std::unique_ptr<T> item;
        const PackArchive* pack;
        std::string name;
        int32_t refCount;
    };
    std::vector<Entry> entries;
};

} // namespace torivela
