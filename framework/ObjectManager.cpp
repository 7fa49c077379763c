// Layered update, depth-sorted drawing and deferred removal of game objects.
#include "framework/ObjectManager.h"

#include "framework/WellKnownObjects.h"

#include <algorithm>
#include <array>

namespace torivela {

namespace {

// A depth as an unsigned key in the same order: the sign bit flipped.
uint32_t DepthKey(int32_t y) {
    return static_cast<uint32_t>(y) ^ 0x80000000u;
}

// Whether a sorted, non-empty array holds a value: a binary search whose steps
// select rather than branch, as each draw-list object's lookup goes its own way.
bool SortedHolds(const std::vector<uintptr_t>& sorted, uintptr_t value) {
    const uintptr_t* base = sorted.data();
    size_t length = sorted.size();
    while (length > 1) {
        const size_t half = length / 2;
        base += static_cast<size_t>(base[half - 1] < value) * half;
        length -= half;
    }
    return *base == value;
}

} // namespace

// A stable least-significant-digit radix sort on the keys, eleven bits per
// pass, over only the bits in which the keys differ from the smallest (two
// passes for the depths of a battle field).
void ObjectManager::SortByDepth(std::vector<DepthEntry>& entries,
                                std::vector<DepthEntry>& scratch) {
    if (entries.size() < 2) return;
    constexpr int DigitBits = 11;
    constexpr uint32_t DigitMask = (1u << DigitBits) - 1;
    uint32_t low = UINT32_MAX, high = 0;
    for (const DepthEntry& e : entries) {
        low = std::min(low, e.key);
        high = std::max(high, e.key);
    }
    scratch.resize(entries.size());
    std::vector<DepthEntry>* from = &entries;
    std::vector<DepthEntry>* to = &scratch;
    for (int shift = 0; shift < 32 && ((high - low) >> shift) != 0; shift += DigitBits) {
        std::array<uint32_t, DigitMask + 1> start{};
        for (const DepthEntry& e : *from)
            ++start[((e.key - low) >> shift) & DigitMask];
        uint32_t sum = 0;
        for (uint32_t& bucket : start) {
            const uint32_t count = bucket;
            bucket = sum;
            sum += count;
        }
        for (const DepthEntry& e : *from)
            (*to)[start[((e.key - low) >> shift) & DigitMask]++] = e;
        std::swap(from, to);
    }
    if (from != &entries) entries.swap(scratch);
}

ObjectManager::~ObjectManager() {
    DestroyAll();
}

GameObject* ObjectManager::Add(GameObject* object, const SpawnParams* params) {
    object->ResetBase();
    object->Init(params);
    pending.PushBack(object);
    return object;
}

void ObjectManager::FlushPending() {
    for (GameObject* o = pending.First(); o; o = pending.RemoveAtCursor()) {
        // A layer outside 0-8 would index past the lists; such an object joins layer 8.
        int n = (o->layer >= 0 && o->layer < torivela::LayerCount) ? o->layer : 8;
        layers[n].PushBack(o);
    }
}

void ComputeScreenPosition(GameObject& object) {
    object.screenX = object.x >> 8;
    object.screenY = ((object.y - object.z) >> 8) - (ShakeOffset() >> 8);
}

// Layers 2 to 4 in order of depth; objects at the same depth keep the order of
// their layers (a stable sort, so the order is that of inserting each object
// in turn after every one not deeper than it).
PtrList<GameObject>& ObjectManager::BuildDrawList() {
    drawList.Clear();
    drawOrder.clear();
    for (int n = 2; n <= 4; ++n) {
        PtrList<GameObject>& list = layers[n];
        for (GameObject* o = list.First(); o; o = list.Next()) {
            ComputeScreenPosition(*o);
            drawOrder.push_back({DepthKey(o->y), o});
        }
    }
    SortByDepth(drawOrder, sortScratch);
    for (const DepthEntry& entry : drawOrder)
        drawList.PushBack(entry.object);
    PtrList<GameObject>& ground = layers[1];
    for (GameObject* o = ground.First(); o; o = ground.Next())
        ComputeScreenPosition(*o);
    return drawList;
}

void ObjectManager::UpdateLayer(PtrList<GameObject>& list) {
    for (GameObject* o = list.First(); o; o = list.Next())
        o->Update();
}

void ObjectManager::DrawLayer(PtrList<GameObject>& list) {
    for (GameObject* o = list.First(); o; o = list.Next())
        o->Draw();
}

void ObjectManager::UpdateAll() {
    static constexpr int gated[] = {8, 7, 5, 6};
    static constexpr int all[] = {8, 7, 6, 5, 4, 3, 2, 1, 0};
    if (layers[ScreenLayer].Count() > 0) {
        for (int n : gated)
            UpdateLayer(layers[n]);
    } else {
        for (int n : all)
            UpdateLayer(layers[n]);
    }
}

void ObjectManager::DrawAll() {
    if (layers[ScreenLayer].Count() > 0) {
        for (int n : {7, 5, 6, 8})
            DrawLayer(layers[n]);
        return;
    }
    DrawLayer(layers[0]);
    DrawLayer(layers[1]);
    DrawLayer(drawList);
    for (int n : {5, 6, 8})
        DrawLayer(layers[n]);
}

void ObjectManager::DrawWorld() {
    if (layers[ScreenLayer].Count() > 0) {
        DrawLayer(layers[ScreenLayer]);
        return;
    }
    DrawLayer(layers[0]);
    DrawLayer(layers[1]);
    DrawLayer(drawList);
    DrawLayer(layers[4]);
}

void ObjectManager::Destroy(GameObject* object) {
    object->Finalize();
    delete object;
}

void ObjectManager::PurgeDead() {
    purged.clear();
    for (auto& list : layers) {
        list.RemoveIf([](const GameObject* o) { return o->dead != 0; },
                      [this](GameObject* victim) {
                          purged.push_back(reinterpret_cast<uintptr_t>(victim));
                          Destroy(victim);
                      });
    }
    if (purged.empty()) return;
    // The draw list of this frame is drawn after the purge: it must not keep a
    // freed object. One walk drops them all (their addresses are only compared).
    std::sort(purged.begin(), purged.end());
    drawList.RemoveIf(
        [this](const GameObject* o) { return SortedHolds(purged, reinterpret_cast<uintptr_t>(o)); },
        [](GameObject*) {});
}

void ObjectManager::ClearLayer(int n) {
    PtrList<GameObject>& list = layers[n];
    for (GameObject* o = list.First(); o; o = list.Next())
        o->Kill();
    GameObject* o = list.First();
    while (o) {
        GameObject* victim = o;
        o = list.RemoveAtCursor();
        drawList.Remove(victim);
        Destroy(victim);
    }
}

int32_t ObjectManager::CountKind(int n, int32_t kindValue) {
    int32_t count = 0;
    PtrList<GameObject>& list = layers[n];
    for (GameObject* o = list.First(); o; o = list.Next())
        count += (o->kind == kindValue);
    return count;
}

int32_t ObjectManager::LayerCount(int n) const {
    return layers[n].Count();
}

void ObjectManager::DestroyAll() {
    for (auto& list : layers) {
        for (GameObject* o = list.First(); o; o = list.RemoveAtCursor())
            Destroy(o);
    }
    // Objects never flushed were never part of the game: freed unfinalized.
    for (GameObject* o = pending.First(); o; o = pending.RemoveAtCursor())
        delete o;
    drawList.Clear();
}

} // namespace torivela
