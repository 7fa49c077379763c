// Owns every game object: nine layers updated and drawn in a fixed order, a
// pending list for objects created during a frame, the depth-sorted draw list
// of layers 2 to 4, and deferred removal of killed objects.
#pragma once

#include "core/PtrList.h"
#include "framework/GameObject.h"

#include <array>
#include <cstdint>
#include <vector>

namespace torivela {

inline constexpr int LayerCount = 9;
inline constexpr int ScreenLayer = 7;

class ObjectManager {
public:
    ObjectManager() = default;
    ~ObjectManager();
    ObjectManager(const ObjectManager&) = delete;
    ObjectManager& operator=(const ObjectManager&) = delete;

    // Takes ownership of `object`, resets its base fields, runs its Init and
    // queues it; it joins its layer at the next FlushPending.
    GameObject* Add(GameObject* object, const SpawnParams* params);
    void FlushPending();
    PtrList<GameObject>& BuildDrawList();
    void UpdateAll();
    void DrawAll();
    void DrawWorld();
    void PurgeDead();
    void ClearLayer(int n);
    int32_t CountKind(int n, int32_t kind);
    int32_t LayerCount(int n) const;
    void DestroyAll();

    PtrList<GameObject>& Layer(int n) { return layers[n]; }

private:
    static void UpdateLayer(PtrList<GameObject>& list);
    static void DrawLayer(PtrList<GameObject>& list);
    static void Destroy(GameObject* object);

    struct DepthEntry {
        uint32_t key; // the depth, in an unsigned order
        GameObject* object;
    };
    static void SortByDepth(std::vector<DepthEntry>& entries, std::vector<DepthEntry>& scratch);

    std::array<PtrList<GameObject>, torivela::LayerCount> layers;
    PtrList<GameObject> pending;
    PtrList<GameObject> drawList;
    // The draw list's objects while they are sorted, kept to reuse their memory.
    std::vector<DepthEntry> drawOrder, sortScratch;
    // The objects the last purge destroyed, so the draw list drops them in one walk.
    std::vector<uintptr_t> purged;
};

// Pixel position of a world object: 1/256-pixel coordinates, height above the
// ground raising it, and the battle field's shake moving it.
void ComputeScreenPosition(GameObject& object);

} // namespace torivela
