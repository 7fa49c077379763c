// ObjectManager: pending objects, layer gating, depth sorting and deferred removal.
#include "framework/ObjectManager.h"
#include "framework/WellKnownObjects.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>
#include <tuple>
#include <vector>

namespace torivela {
namespace {

// Drives an ObjectManager with probe objects that write each call they get into this shared log,
// so a test can compare the exact order of updates, draws, kills and finalizations. A probe passed
// to Add stays pending until FlushPending puts it on its layer; BuildDrawList then sorts layers 2
// to 4 by depth and works out screen positions. Killing only marks an object, and PurgeDead later
// finalizes it and takes it off the draw list. Tests must therefore flush before they count or
// update, and must not touch a probe after its purge.
std::vector<std::string> events;

class Probe : public GameObject {
public:
    explicit Probe(std::string name, int layerValue = 2, int yValue = 0)
        : name(std::move(name)), wantLayer(layerValue), wantY(yValue) {}
    // Add resets base fields, so the wanted layer and depth are kept in the probe's own members
    // and applied here instead of in the constructor.
    void Init(const SpawnParams*) override {
        layer = wantLayer;
        y = wantY;
    }
    void Update() override {
        events.push_back("u:" + name);
        if (spawnOnUpdate) {
            // Cleared first so that one arming gives one child. The child itself starts unarmed
            // and without a manager, so it never spawns.
            spawnOnUpdate = false;
            manager->Add(new Probe(name + "+child", wantLayer), nullptr);
        }
    }
    void Draw() override { events.push_back("d:" + name); }
    // The log entry comes first; the base call does the actual kill and must stay, or PurgeDead
    // would have nothing to remove.
    void Kill() override {
        events.push_back("k:" + name);
        GameObject::Kill();
    }
    void Finalize() override { events.push_back("f:" + name); }

    std::string name;
    int wantLayer;
    int wantY;
    bool spawnOnUpdate = false;
    ObjectManager* manager = nullptr;
};

class ObjectManagerTest : public ::testing::Test {
protected:
    // The fixture and its manager are new for each test, but the log is a global and would carry
    // over.
    void SetUp() override { events.clear(); }
    // The manager takes the probe over. The returned pointer is for changing fields while the
    // object lives; no test deletes it.
    Probe* Add(const std::string& name, int layer = 2, int y = 0) {
        auto* p = new Probe(name, layer, y);
        p->manager = &objects;
        objects.Add(p, nullptr);
        return p;
    }
    // Flushing after the update is what makes a spawned object wait a frame. The draw list is
    // built before the purge, so it may briefly name dead objects, which PurgeDead takes out.
    void Frame() {
        objects.UpdateAll();
        objects.FlushPending();
        objects.BuildDrawList();
        objects.PurgeDead();
    }
    ObjectManager objects;
};

TEST_F(ObjectManagerTest, AddResetsBaseFieldsAndQueues) {
    auto* p = new Probe("a");
    p->angle = 3;
    p->dead = 1;
    p->kind = 9;
    objects.Add(p, nullptr);
    EXPECT_EQ(p->angle, 64);
    EXPECT_EQ(p->dead, 0);
    EXPECT_EQ(p->kind, 0);
    EXPECT_EQ(objects.LayerCount(2), 0); // pending until flushed
    objects.UpdateAll();
    EXPECT_TRUE(events.empty());
    objects.FlushPending();
    EXPECT_EQ(objects.LayerCount(2), 1);
}

TEST_F(ObjectManagerTest, ObjectAddedDuringUpdateWaitsForNextFrame) {
    Probe* parent = Add("p");
    objects.FlushPending();
    parent->spawnOnUpdate = true;
    Frame();
    EXPECT_EQ(events, (std::vector<std::string>{"u:p"}));
    events.clear();
    Frame();
    EXPECT_EQ(events, (std::vector<std::string>{"u:p", "u:p+child"}));
}

TEST_F(ObjectManagerTest, UpdateAndDrawOrderByLayer) {
    for (int n = 0; n < 9; ++n)
        Add("L" + std::to_string(n), n);
    objects.FlushPending();
    events.clear();
    objects.UpdateAll();
    // With an object on layer 7, layers 0 to 4 stand still, and layer 5 runs before 6; without
    // one, 6 runs before 5.
    EXPECT_EQ(events, (std::vector<std::string>{"u:L8", "u:L7", "u:L5", "u:L6"}));

    events.clear();
    objects.BuildDrawList();
    objects.DrawAll();
    EXPECT_EQ(events, (std::vector<std::string>{"d:L7", "d:L5", "d:L6", "d:L8"}));
    events.clear();
    objects.DrawWorld();
    EXPECT_EQ(events, (std::vector<std::string>{"d:L7"}));

    // Without a screen object the whole world runs.
    objects.ClearLayer(7);
    // Drops the kill and finalize entries that ClearLayer has just logged.
    events.clear();
    objects.UpdateAll();
    EXPECT_EQ(events, (std::vector<std::string>{"u:L8", "u:L6", "u:L5", "u:L4", "u:L3", "u:L2",
                                                "u:L1", "u:L0"}));
    events.clear();
    objects.BuildDrawList();
    objects.DrawAll();
    EXPECT_EQ(events, (std::vector<std::string>{"d:L0", "d:L1", "d:L2", "d:L3", "d:L4", "d:L5",
                                                "d:L6", "d:L8"}));
    events.clear();
    objects.DrawWorld();
    // DrawWorld stops at layer 4 and draws that layer twice in a row, while DrawAll draws it once.
    EXPECT_EQ(events, (std::vector<std::string>{"d:L0", "d:L1", "d:L2", "d:L3", "d:L4", "d:L4"}));
}

TEST_F(ObjectManagerTest, DrawListSortsByYKeepingFlushOrderOnTies) {
    Add("a", 2, 500);
    Add("b", 2, 100);
    Add("c", 2, 500);
    Add("d", 3, 500);
    Add("e", 4, 0);
    objects.FlushPending();
    PtrList<GameObject>& list = objects.BuildDrawList();
    std::vector<std::string> order;
    // The list keeps its own cursor for First and Next, so two walks over it cannot be nested.
    for (GameObject* o = list.First(); o; o = list.Next())
        order.push_back(static_cast<Probe*>(o)->name);
    // Depth decides first: e at 0, b at 100. The three at 500 keep flush order, which goes layer
    // by layer, so d on layer 3 follows a and c.
    EXPECT_EQ(order, (std::vector<std::string>{"e", "b", "a", "c", "d"}));
}

// A crowd with many equal depths, and half of it purged: the draw list is
// still ordered by depth, then layer, then flush order, and names no purged object.
TEST_F(ObjectManagerTest, CrowdedDrawListOrderAndPurge) {
    struct Expected {
        int y, layer, index;
        std::string name;
    };
    std::vector<Expected> expected;
    std::vector<Probe*> probes;
    // A fixed seed gives the same crowd on every run. The first step yields 3429651764, which puts
    // p0 on layer 2 at depth 6 * 256 = 1536.
    uint32_t seed = 7;
    for (int i = 0; i < 300; ++i) {
        seed = seed * 1103515245u + 12345u;
        const int layer = 2 + static_cast<int>(seed >> 16) % 3;
        // 16 depths times 3 layers make 48 places for 300 objects, so many ties are certain.
        const int y = static_cast<int>(seed >> 20) % 16 * 256;
        probes.push_back(Add("p" + std::to_string(i), layer, y));
        // The name is copied because half of the probes are gone by the time the lists are
        // compared.
        expected.push_back({y, layer, i, probes.back()->name});
    }
    objects.FlushPending();
    objects.BuildDrawList();
    for (int i = 0; i < 300; i += 2)
        probes[static_cast<size_t>(i)]->Kill();
    objects.PurgeDead();
    std::erase_if(expected, [](const Expected& e) { return e.index % 2 == 0; });
    std::sort(expected.begin(), expected.end(), [](const Expected& a, const Expected& b) {
        return std::tie(a.y, a.layer, a.index) < std::tie(b.y, b.layer, b.index);
    });
    std::vector<std::string> want;
    for (const Expected& e : expected)
        want.push_back("d:" + e.name);
    events.clear();
    // The list is not rebuilt after the purge, so this also shows that removal keeps the order of
    // the rest.
    objects.DrawAll();
    EXPECT_EQ(events, want);
}

// Depths of every sign and size, over frames in which objects move, join and
// leave: the draw list is always the flush order stably sorted by depth.
TEST_F(ObjectManagerTest, DrawListFollowsDepthsOfAnySignAndSize) {
    // The extremes would break a comparison by subtraction or as unsigned numbers; the last set
    // has depths that differ in each of the four bytes.
    const std::vector<std::vector<int>> depthSets = {
        {0, 0, 0, 0},
        {-1, 1, 0, -256, 256},
        {INT32_MAX, INT32_MIN, 0, -1, INT32_MAX, INT32_MIN, 7},
        {1 << 24, 1 << 16, 1 << 8, 1, 3 << 24, (1 << 16) + 1, 1 << 8, -(1 << 24)},
    };
    std::vector<Probe*> probes;
    auto drawn = [&] {
        std::vector<std::string> names;
        PtrList<GameObject>& list = objects.BuildDrawList();
        for (GameObject* o = list.First(); o; o = list.Next())
            names.push_back(static_cast<Probe*>(o)->name);
        return names;
    };
    // The model joins layers 2 to 4 in the order of joining and sorts stably by y, so ties fall
    // back to layer, then age.
    auto expected = [&] {
        std::vector<Probe*> order;
        for (int layer = 2; layer <= 4; ++layer)
            for (Probe* p : probes)
                if (p->layer == layer) order.push_back(p);
        std::stable_sort(order.begin(), order.end(),
                         [](const Probe* a, const Probe* b) { return a->y < b->y; });
        std::vector<std::string> names;
        for (Probe* p : order)
            names.push_back(p->name);
        return names;
    };
    // Runs on across the sets, so names stay unique and layers keep cycling 2, 3, 4.
    int serial = 0;
    for (const std::vector<int>& depths : depthSets) {
        // Half of the objects leave, the rest move to the new depths, and new ones join.
        std::vector<Probe*> staying;
        for (size_t i = 0; i < probes.size(); ++i) {
            if (i % 2 == 0) {
                probes[i]->Kill();
            } else {
                staying.push_back(probes[i]);
            }
        }
        // The killed probes must not be used from here on, so the vector is cut down to the
        // survivors right after.
        objects.PurgeDead();
        probes = staying;
        for (size_t i = 0; i < probes.size(); ++i)
            probes[i]->y = depths[i % depths.size()];
        for (int depth : depths) {
            const int layer = 2 + serial % 3;
            probes.push_back(Add("p" + std::to_string(serial++), layer, depth));
        }
        objects.FlushPending();
        EXPECT_EQ(drawn(), expected());
    }
}

TEST_F(ObjectManagerTest, ScreenPositionUsesHeightAndShake) {
    Probe* p = Add("p", 2);
    objects.FlushPending();
    // Positions are in 1/256 pixel: 100 * 256 + 255 still shows at 100, as the fraction is
    // dropped.
    p->x = 100 * 256 + 255;
    p->y = 50 * 256;
    p->z = 10 * 256;
    Probe shaker("field");
    shaker.y = -2560; // shaken 10 pixels up
    wellKnown.shaker = &shaker;
    objects.BuildDrawList();
    // The shaker is a local that was never added, so the global pointer is cleared at once; the
    // second build then runs without shake.
    wellKnown.shaker = nullptr;
    EXPECT_EQ(p->screenX, 100);
    // Height lifts the object from 50 to 40, and subtracting the shaker's -10 brings it back to
    // 50.
    EXPECT_EQ(p->screenY, 40 + 10);
    p->x = -1;
    objects.BuildDrawList();
    EXPECT_EQ(p->screenX, -1); // arithmetic shift
    EXPECT_EQ(p->screenY, 40);
}

TEST_F(ObjectManagerTest, KilledObjectsStayUntilPurgedAndLeaveTheDrawList) {
    Probe* a = Add("a");
    Add("b");
    objects.FlushPending();
    objects.BuildDrawList();
    a->Kill();
    events.clear();
    objects.UpdateAll(); // still updated this frame
    EXPECT_EQ(events, (std::vector<std::string>{"u:a", "u:b"}));
    events.clear();
    objects.PurgeDead();
    EXPECT_EQ(events, (std::vector<std::string>{"f:a"}));
    events.clear();
    objects.DrawAll(); // the draw list built before the purge no longer names it
    EXPECT_EQ(events, (std::vector<std::string>{"d:b"}));
}

TEST_F(ObjectManagerTest, ClearLayerKillsAllBeforeFinalizingAny) {
    Add("a", 6);
    Add("b", 6);
    Add("c", 5);
    objects.FlushPending();
    events.clear();
    objects.ClearLayer(6);
    // Both are killed before the first Finalize, so an object being finalized finds its layer
    // mates dead but not yet finalized.
    EXPECT_EQ(events, (std::vector<std::string>{"k:a", "k:b", "f:a", "f:b"}));
    EXPECT_EQ(objects.LayerCount(6), 0);
    EXPECT_EQ(objects.LayerCount(5), 1);
}

TEST_F(ObjectManagerTest, CountKindAndDestroyAll) {
    Probe* a = Add("a", 6);
    Probe* b = Add("b", 6);
    Add("c", 6);
    objects.FlushPending();
    // Kinds are set after Add, which would reset them to 0.
    a->kind = 1;
    b->kind = 1;
    EXPECT_EQ(objects.CountKind(6, 1), 2);
    EXPECT_EQ(objects.CountKind(6, 0), 1);
    Add("pending", 6);
    events.clear();
    objects.DestroyAll();
    // Unlike ClearLayer, DestroyAll finalizes without calling Kill, and the object still pending
    // gets no Finalize.
    EXPECT_EQ(events, (std::vector<std::string>{"f:a", "f:b", "f:c"}));
    EXPECT_EQ(objects.LayerCount(6), 0);
}

} // namespace
} // namespace torivela
