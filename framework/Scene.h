// Scenes: the one current owner of a frame's logic (boot, title or stage), and
// the scene numbers through which any code asks for the next one.
#pragma once

#include <cstdint>

namespace torivela {

enum SceneId : int32_t {
    SceneBoot = 0,
    SceneTitle = 2,
    SceneStage = 4,
    SceneQuit = 5,
};

// Written by any code to ask for a scene; the frame pump switches at the end
// of the frame when it differs from currentScene.
extern int32_t requestedScene;
extern int32_t currentScene;

class Scene {
public:
    Scene() = default;
    virtual ~Scene() = default;
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    virtual void Update() {}
    virtual void Draw() {}
    // Flushes pending objects and builds the draw list.
    virtual void PrepareObjects();
    virtual void PurgeObjects();
};

} // namespace torivela
