/*
 * Drives small scenes through Scene::Step and checks which component callbacks run, in what order
 * and for which objects, and how objects are found, copied, reparented and destroyed. The
 * lifecycle tests mostly follow one path: a Probe or Switcher writes a line per callback into a
 * vector of strings, the test steps the scene by a chosen time, compares the vector and clears it
 * for the next phase. Time holds state shared between tests, so it is reset before a scene is
 * stepped. A log vector has to outlive its scene, because teardown still calls back into the
 * components.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/CloneMap.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"

using namespace engine;

namespace {

// Records every callback into a shared log as "<name>.<callback>".
struct Probe : Component {
    // While this is null, Put drops the line. Callbacks that run inside AddComponent, before a
    // test has assigned the pointer, therefore leave no trace, and several tests rely on that.
    std::vector<std::string>* log = nullptr;
    std::string id;
    void Put(const char* what) const {
        if (log) log->push_back(id + "." + what);
    }
    void Awake() override { Put("Awake"); }
    void OnEnable() override { Put("OnEnable"); }
    void Start() override { Put("Start"); }
    void FixedUpdate() override { Put("FixedUpdate"); }
    void Update() override { Put("Update"); }
    void LateUpdate() override { Put("LateUpdate"); }
    void OnWillRender() override { Put("OnWillRender"); }
    void OnDisable() override { Put("OnDisable"); }
    void OnDestroy() override { Put("OnDestroy"); }
};

// Marks the moment its system hook runs in the frame.
struct MarkerSystem : SceneSystem {
    explicit MarkerSystem(Scene&) {}
    std::vector<std::string>* log = nullptr;
    void FixedStep(float) override { if (log) log->push_back("physics"); }
    void AfterUpdate(float) override { if (log) log->push_back("afterUpdate"); }
    void AfterCoroutines(float, float) override { if (log) log->push_back("tweens"); }
};

struct SceneTest : ::testing::Test {
    // The time scale and clock are static, so a scale set by one test, such as the 2.0 in
    // FixedStepsFollowScaledTime, would otherwise carry into the next.
    void SetUp() override { Time::Reset(); }
    std::vector<std::string> log;  // outlives the scene, whose teardown still logs
    Scene scene{"test"};

    // Restores the flag the object had before. For an active object, Awake and OnEnable are logged
    // before this returns, so callers usually clear the log afterwards; an inactive object stays
    // asleep and logs nothing yet.
    Probe* AddProbe(GameObject* go, std::string id) {
        // Filled in before it wakes: build under an inactive object, then activate.
        const bool was = go->activeSelf();
        go->SetActive(false);
        auto* p = go->AddComponent<Probe>();
        p->log = &log;
        p->id = std::move(id);
        go->SetActive(was);
        return p;
    }
};

TEST_F(SceneTest, FrameRunsCallbacksInDocumentedOrder) {
    scene.System<MarkerSystem>().log = &log;
    AddProbe(scene.CreateGameObject("a"), "a");
    // Waking happens inside SetActive, with no Step needed. Start is absent here because it
    // belongs to the next step.
    EXPECT_EQ(log, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
    log.clear();

    // 0.05 s at the 0.02 s fixed step: two fixed steps this frame, the remainder carried over.
    scene.Step(0.05f);
    // Start comes ahead of the first fixed step, and each physics hook follows the FixedUpdate of
    // its own step, so the pair repeats instead of being grouped.
    EXPECT_EQ(log, (std::vector<std::string>{"a.Start", "a.FixedUpdate", "physics", "a.FixedUpdate", "physics",
                                             "a.Update", "afterUpdate", "tweens", "a.LateUpdate"}));
    log.clear();
    scene.Step(0.01f);  // 0.01 carried + 0.01 = one step
    // The list has no a.Start: it ran in the previous frame and is not repeated.
    EXPECT_EQ(log, (std::vector<std::string>{"a.FixedUpdate", "physics", "a.Update", "afterUpdate", "tweens",
                                             "a.LateUpdate"}));

    // Drawing is outside the step: OnWillRender comes only when the frame is drawn, for what has
    // started and runs.
    AddProbe(scene.CreateGameObject("b"), "b");
    Probe* off = AddProbe(scene.CreateGameObject("c"), "c");
    log.clear();
    // Neither b nor c has been through a step, so this first draw reaches a alone.
    scene.RunWillRender();
    // A zero-length step adds no fixed steps but still gives b and c their Start, which makes them
    // eligible for the next draw.
    scene.Step(0.0f);
    // The log now holds one a.OnWillRender followed by the lines of the step, so drawn is the
    // index at which the lines written after the step begin.
    const size_t drawn = log.size();
    off->SetEnabled(false);
    scene.RunWillRender();
    // Erasing from index 1 up to drawn keeps the first draw's single line and joins it to
    // c.OnDisable and the second draw, so one comparison covers both draws.
    log.erase(log.begin() + 1, log.begin() + static_cast<std::ptrdiff_t>(drawn));  // the step's own lines
    EXPECT_EQ(log, (std::vector<std::string>{"a.OnWillRender", "c.OnDisable", "a.OnWillRender", "b.OnWillRender"}));
}

TEST_F(SceneTest, FixedStepsFollowScaledTime) {
    AddProbe(scene.CreateGameObject("a"), "a");
    auto fixedCount = [&] {
        return std::count(log.begin(), log.end(), std::string("a.FixedUpdate"));
    };
    // 0.1 s divided by the 0.02 s fixed step gives five steps.
    scene.Step(0.1f);
    EXPECT_EQ(fixedCount(), 5);
    log.clear();
    // With scaled time standing still no fixed step falls due, yet Update still runs once per
    // frame.
    Time::SetTimeScale(0.0f);
    scene.Step(0.1f);
    EXPECT_EQ(fixedCount(), 0);
    EXPECT_EQ(std::count(log.begin(), log.end(), std::string("a.Update")), 1);
    log.clear();
    // The 0.1 s frame counts as 0.2 s of scaled time, which is ten steps of 0.02 s.
    Time::SetTimeScale(2.0f);
    scene.Step(0.1f);
    EXPECT_EQ(fixedCount(), 10);
}

TEST_F(SceneTest, ComponentAddedDuringUpdateStartsNextFrame) {
    struct Spawner : Component {
        std::vector<std::string>* log = nullptr;
        bool spawned = false;
        void Update() override {
            // Without this guard each later frame would add one more Probe.
            if (spawned) return;
            spawned = true;
            // The object is active, so the new Probe wakes inside AddComponent while its log is
            // still null. That is why the first recorded line is late.Start and not late.Awake.
            auto* p = gameObject().AddComponent<Probe>();
            p->log = log;
            p->id = "late";
        }
    };
    auto* go = scene.CreateGameObject("s");
    go->AddComponent<Spawner>()->log = &log;
    scene.Step(0.016f);
    EXPECT_TRUE(log.empty()) << "no Update or LateUpdate before its Start";
    scene.Step(0.016f);
    // Stops the test here if nothing was logged, since front() on an empty vector is undefined.
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.front(), "late.Start");
}

// Inactive objects leave the queue of components waiting for Start; whatever wakes them later must
// still get exactly one Start before their first Update.
TEST_F(SceneTest, StartComesOnceBeforeTheFirstUpdateHoweverLateTheComponentWakes) {
    auto* sleeper = scene.CreateGameObject("sleeper");
    sleeper->SetActive(false);
    // The object is already inactive, so AddProbe leaves it that way and the probe has not had its
    // Awake yet.
    AddProbe(sleeper, "s");
    auto* disabled = scene.CreateGameObject("disabled");
    Probe* d = AddProbe(disabled, "d");
    // This one differs from the sleeper: it has already had Awake and OnEnable, and is switched
    // off before a step could give it Start.
    d->SetEnabled(false);
    // Several frames pass so that both components are well out of the start queue before they are
    // woken.
    for (int i = 0; i < 5; ++i) scene.Step(0.016f);
    log.clear();

    sleeper->SetActive(true);
    sleeper->SetActive(false);  // woken and put back to sleep within the frame: no Start yet
    scene.Step(0.016f);
    EXPECT_EQ(std::count(log.begin(), log.end(), std::string("s.Start")), 0);
    sleeper->SetActive(true);
    d->SetEnabled(true);
    scene.Step(0.016f);
    // The second step is there to catch a repeated Start; the count below must still be one.
    scene.Step(0.016f);
    for (const std::string id : {"s", "d"}) {
        SCOPED_TRACE(id);
        EXPECT_EQ(std::count(log.begin(), log.end(), id + ".Start"), 1);
        const auto start = std::find(log.begin(), log.end(), id + ".Start");
        const auto update = std::find(log.begin(), log.end(), id + ".Update");
        // If Update were missing, find would return end(), and a Start found anywhere would
        // compare as earlier. This check keeps the ordering test below meaningful.
        ASSERT_NE(update, log.end());
        EXPECT_LT(start, update);
    }
}

TEST_F(SceneTest, InactiveObjectWakesWhenActivated) {
    auto* parent = scene.CreateGameObject("parent");
    auto* child = scene.CreateGameObject("child", &parent->transform());
    parent->SetActive(false);
    // The child's own flag is on, but its parent is inactive, so the probe does not wake here and
    // can be filled in directly, without AddProbe.
    auto* p = child->AddComponent<Probe>();
    p->log = &log;
    p->id = "c";
    scene.Step(0.016f);
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(child->activeInHierarchy());

    parent->SetActive(true);
    // Activating the parent reaches down to the child at once; no step runs between the two lines.
    EXPECT_EQ(log, (std::vector<std::string>{"c.Awake", "c.OnEnable"}));
    log.clear();
    parent->SetActive(false);
    EXPECT_EQ(log, (std::vector<std::string>{"c.OnDisable"}));
    log.clear();
    // A child switched off by itself stays off when the parent comes back.
    child->SetActive(false);
    // The parent's activation must respect the child's own flag, so nothing is logged until the
    // child itself is switched on.
    parent->SetActive(true);
    EXPECT_TRUE(log.empty());
    child->SetActive(true);
    // Only OnEnable comes back, because Awake already ran at the first activation and is given
    // once in a component's life.
    EXPECT_EQ(log, (std::vector<std::string>{"c.OnEnable"}));
}

TEST_F(SceneTest, DisabledComponentGetsNoUpdateButStillAwakes) {
    auto* go = scene.CreateGameObject("a");
    go->SetActive(false);
    auto* p = go->AddComponent<Probe>();
    p->log = &log;
    p->id = "a";
    // Switched off before its object was ever active, which separates the two conditions: Awake
    // depends on the object, while OnEnable, Start and Update also need the component to be
    // enabled.
    p->SetEnabled(false);
    go->SetActive(true);
    scene.Step(0.016f);
    EXPECT_EQ(log, (std::vector<std::string>{"a.Awake"}));
    log.clear();
    p->SetEnabled(true);
    scene.Step(0.016f);
    // Enabling calls OnEnable immediately, outside the step; Start then waits for the step that
    // follows.
    EXPECT_EQ(log.front(), "a.OnEnable");
    EXPECT_EQ(log[1], "a.Start");
}

TEST_F(SceneTest, DestroyIsDeferredAndHandlesReadNull) {
    auto* parent = scene.CreateGameObject("parent");
    auto* child = scene.CreateGameObject("child", &parent->transform());
    Probe* probe = AddProbe(child, "c");
    Ref<GameObject> parentRef(parent);
    Ref<GameObject> childRef(child);
    Ref<Probe> probeRef(probe);
    scene.Step(0.016f);
    log.clear();

    // Marks the whole subtree. The child is not passed to Destroy, yet its handle and its probe's
    // handle must read null afterwards too.
    Destroy(parent);
    EXPECT_TRUE(parentRef) << "still there until the end of the frame";
    EXPECT_EQ(scene.Find("parent"), nullptr) << "but no longer found";
    scene.Step(0.016f);
    // The exact comparison also shows that the marked child gets no Update or LateUpdate in the
    // step that removes it.
    EXPECT_EQ(log, (std::vector<std::string>{"c.OnDisable", "c.OnDestroy"}));
    EXPECT_FALSE(parentRef);
    EXPECT_TRUE(childRef == nullptr);
    EXPECT_EQ(probeRef.get(), nullptr);
    EXPECT_EQ(scene.ObjectCount(), 0u);
    // The argument true includes inactive components, so an empty answer means the probe is gone
    // and not just hidden.
    EXPECT_TRUE(scene.FindObjectsOfType<Probe>(true).empty());
}

// Two probes sit on one object and a third on its child, so a walk that stopped after the first
// component, or skipped children, would leave a count at 0. A count of exactly 1 also rules out a
// repeated callback.
TEST_F(SceneTest, EveryComponentOfADestroyedTreeHearsDisableAndDestroy) {
    auto* root = scene.CreateGameObject("root");
    auto* child = scene.CreateGameObject("child", &root->transform());
    AddProbe(root, "r1");
    AddProbe(root, "r2");
    AddProbe(child, "c");
    scene.Step(0.016f);
    log.clear();
    Destroy(root);
    scene.Step(0.016f);
    for (const char* id : {"r1", "r2", "c"}) {
        EXPECT_EQ(std::count(log.begin(), log.end(), std::string(id) + ".OnDisable"), 1) << id;
        EXPECT_EQ(std::count(log.begin(), log.end(), std::string(id) + ".OnDestroy"), 1) << id;
    }
}

// A plain TEST with its own block, because the scene's destructor has to run while the log can
// still be examined. No step is taken, so the components are torn down without having had Start.
TEST(SceneTeardownTest, ClosingASceneDisablesEveryComponent) {
    std::vector<std::string> log;
    {
        Scene scene("closing");
        auto* root = scene.CreateGameObject("root");
        auto* child = scene.CreateGameObject("child", &root->transform());
        // The probes are added to active objects, so Awake and OnEnable run before log is assigned
        // and go unrecorded.
        for (auto [go, id] : {std::pair{root, "r1"}, std::pair{root, "r2"}, std::pair{child, "c"}}) {
            auto* p = go->AddComponent<Probe>();
            p->log = &log;
            p->id = id;
        }
        // From here on the only lines can come from the scene's destruction at the closing brace
        // below.
        log.clear();
    }
    for (const char* id : {"r1", "r2", "c"}) {
        EXPECT_EQ(std::count(log.begin(), log.end(), std::string(id) + ".OnDisable"), 1) << id;
        EXPECT_EQ(std::count(log.begin(), log.end(), std::string(id) + ".OnDestroy"), 1) << id;
    }
}

TEST_F(SceneTest, DelayedDestroyWaitsForScaledTime) {
    auto* go = scene.CreateGameObject("a");
    Ref<GameObject> ref(go);
    Destroy(go, 0.5f);
    // Four steps add up to 0.4 s, still short of the 0.5 s delay, so the handle must hold.
    for (int i = 0; i < 4; ++i) scene.Step(0.1f);
    EXPECT_TRUE(ref);
    // The fifth step brings the total to 0.5 s, and the object is gone by the end of that same
    // step.
    scene.Step(0.1f);
    EXPECT_FALSE(ref);
}

TEST_F(SceneTest, DestroyingAComponentLeavesTheObject) {
    auto* go = scene.CreateGameObject("a");
    Probe* p = AddProbe(go, "a");
    Ref<Probe> ref(p);
    scene.Step(0.016f);
    // The argument is a component, so just that component is removed and the object stays usable
    // through the plain pointer go.
    Destroy(p);
    scene.Step(0.016f);
    EXPECT_FALSE(ref);
    EXPECT_EQ(go->GetComponent<Probe>(), nullptr);
    EXPECT_TRUE(go->components().empty());
}

struct Linked : Component {
    Ref<GameObject> inside;   // points into its own hierarchy: remapped by Instantiate
    Ref<GameObject> outside;  // points elsewhere: kept
    int value = 0;
    int awakeCount = 0;
    void Awake() override { ++awakeCount; }
    // Called on the copy with the table that leads from originals to their copies. A reference has
    // to be passed through it by hand here, or it would go on pointing into the template.
    void OnCloned(const CloneMap& map) override {
        map.RemapInPlace(inside);
        // The target is not part of the cloned hierarchy, so the map has no entry for it and the
        // reference is left as it is.
        map.RemapInPlace(outside);
    }
};

// Builds an inactive template with a child and one reference inward and one outward, clones it
// under a holder, and then checks settings, remapping and independence in turn.
TEST_F(SceneTest, InstantiateDeepCopiesAndRemapsInnerReferences) {
    auto* elsewhere = scene.CreateGameObject("elsewhere");
    auto* tmpl = scene.CreateGameObject("enemy");
    tmpl->SetActive(false);  // templates wait inactive
    tmpl->tag = "Enemy";
    tmpl->SetLayer(9);
    auto* eye = scene.CreateGameObject("eye", &tmpl->transform());
    eye->transform().SetLocalPosition({0, 1.5f, 0.2f});
    auto* link = tmpl->AddComponent<Linked>();
    link->inside = eye;
    link->outside = elsewhere;
    link->value = 42;
    eye->AddComponent<Linked>()->value = 7;

    auto* holder = scene.CreateGameObject("holder");
    // The offset shows how the copy is placed: the template sits at the origin, so under this
    // parent the copied eye must end up at world x = 0 + 10.
    holder->transform().SetLocalPosition({10, 0, 0});
    GameObject* copy = Instantiate(*tmpl, &holder->transform());
    EXPECT_EQ(copy->name, "enemy(Clone)");
    EXPECT_EQ(copy->tag, "Enemy");
    EXPECT_EQ(copy->layer(), 9);
    EXPECT_FALSE(copy->activeSelf()) << "keeps the template's active flag";
    // Guards GetChild(0) in the next statement.
    ASSERT_EQ(copy->transform().childCount(), 1);
    GameObject& copiedEye = copy->transform().GetChild(0)->gameObject();
    EXPECT_NE(&copiedEye, eye);
    EXPECT_FLOAT_EQ(copiedEye.transform().position().x, 10.0f);

    auto* copiedLink = copy->GetComponent<Linked>();
    ASSERT_NE(copiedLink, nullptr);
    EXPECT_NE(copiedLink, link);
    EXPECT_EQ(copiedLink->value, 42);
    EXPECT_EQ(copiedLink->inside.get(), &copiedEye);
    EXPECT_EQ(copiedLink->outside.get(), elsewhere);
    EXPECT_EQ(copiedEye.GetComponent<Linked>()->value, 7);
    // The copy inherited the inactive flag, so cloning alone must not wake it; the count reaches 1
    // only through SetActive below.
    EXPECT_EQ(copiedLink->awakeCount, 0);
    copy->SetActive(true);
    EXPECT_EQ(copiedLink->awakeCount, 1);
    EXPECT_EQ(link->awakeCount, 0) << "the template never woke";

    // The copy is independent: destroying the template leaves it alone.
    Ref<GameObject> copyRef(copy);
    // Had inside still pointed at the template's own eye, it would read null once the step below
    // removes that object.
    Destroy(tmpl);
    scene.Step(0.016f);
    EXPECT_TRUE(copyRef);
    EXPECT_EQ(copy->GetComponent<Linked>()->inside.get(), &copiedEye);
}

TEST_F(SceneTest, FindAndGetComponentHelpers) {
    auto* root = scene.CreateGameObject("root");
    auto* mid = scene.CreateGameObject("mid", &root->transform());
    auto* leaf = scene.CreateGameObject("leaf", &mid->transform());
    leaf->tag = "Player";
    auto* p = leaf->AddComponent<Probe>();
    EXPECT_EQ(root->GetComponentInChildren<Probe>(), p);
    EXPECT_EQ(leaf->GetComponentInParent<Probe>(), p);
    // Names in a path are separated by a slash and matched level by level from this transform.
    EXPECT_EQ(root->transform().Find("mid/leaf"), &leaf->transform());
    // A bare name is looked up among the direct children, and leaf is a grandchild, so there is no
    // match.
    EXPECT_EQ(root->transform().Find("leaf"), nullptr);
    EXPECT_EQ(scene.FindWithTag("Player"), leaf);
    // This hides leaf through its parent. The default searches then skip it, while passing true
    // still finds it.
    mid->SetActive(false);
    EXPECT_EQ(root->GetComponentInChildren<Probe>(), nullptr);
    EXPECT_EQ(root->GetComponentInChildren<Probe>(true), p);
    EXPECT_TRUE(scene.FindObjectsOfType<Probe>().empty());
    EXPECT_EQ(scene.FindObjectsOfType<Probe>(true).size(), 1u);
    EXPECT_EQ(scene.FindWithTag("Player"), nullptr);
}

// A component of another class that also reads as a Probe.
struct LoudProbe : Probe {};

TEST_F(SceneTest, FindObjectsOfTypeFollowsComponentsAddedAndRemovedBetweenCalls) {
    auto* a = scene.CreateGameObject("a");
    auto* b = scene.CreateGameObject("b");
    Probe* pa = a->AddComponent<Probe>();
    Probe* pb = b->AddComponent<LoudProbe>();
    // The base type also collects derived components, in the order they were added.
    EXPECT_EQ(scene.FindObjectsOfType<Probe>(), (std::vector<Probe*>{pa, pb}));
    // pb is held as Probe*, but the object was created as a LoudProbe, so the downcast is valid.
    // The Probe pa must not show up here.
    EXPECT_EQ(scene.FindObjectsOfType<LoudProbe>(), (std::vector<LoudProbe*>{static_cast<LoudProbe*>(pb)}));
    // Added after the first calls, in a frame and outside one, and on an object made earlier.
    auto* c = scene.CreateGameObject("c");
    scene.Step(0.016f);
    Probe* pc = c->AddComponent<LoudProbe>();
    Probe* pa2 = a->AddComponent<Probe>();
    // pa2 comes last although its object a is the oldest: the order follows when components were
    // added, not when their objects were made.
    EXPECT_EQ(scene.FindObjectsOfType<Probe>(), (std::vector<Probe*>{pa, pb, pc, pa2}));
    EXPECT_EQ(scene.FindObjectOfType<LoudProbe>(), pb);
    b->SetActive(false);
    // b's component is still registered but inactive, so the default search moves on to the next
    // match.
    EXPECT_EQ(scene.FindObjectOfType<LoudProbe>(), pc);
    Destroy(pa);
    Destroy(c);
    // One is destroyed directly and pc goes with its object, before any step has run. pb is on an
    // inactive object, so true is needed to see it.
    EXPECT_EQ(scene.FindObjectsOfType<Probe>(true), (std::vector<Probe*>{pb, pa2})) << "gone at once from the answers";
    scene.Step(0.016f);
    EXPECT_EQ(scene.FindObjectsOfType<Probe>(true), (std::vector<Probe*>{pb, pa2}));
    // The clone is inactive like b. Asking for Probe returns its LoudProbe, which the downcast
    // below relies on.
    Probe* pd = scene.Instantiate(*b)->GetComponent<Probe>();
    ASSERT_NE(pd, nullptr);
    EXPECT_EQ(scene.FindObjectsOfType<LoudProbe>(true), (std::vector<LoudProbe*>{static_cast<LoudProbe*>(pb), static_cast<LoudProbe*>(pd)}));
}

// The answers are kept per type and brought up to date on the next call: a type last asked for
// long ago must still see every component added before and after the empty slots close up.
TEST_F(SceneTest, FindObjectsOfTypeStaysRightAcrossTheFrameEndsCompaction) {
    std::vector<GameObject*> objects;
    std::vector<LoudProbe*> loud;
    for (int i = 0; i < 6; ++i) {
        objects.push_back(scene.CreateGameObject("o" + std::to_string(i)));
        loud.push_back(objects.back()->AddComponent<LoudProbe>());
    }
    // This first answer is what later goes stale. The loop asks for Probe instead, so the
    // LoudProbe answer has to catch up on three rounds at once.
    EXPECT_EQ(scene.FindObjectsOfType<LoudProbe>(true), loud);  // LoudProbe is not asked for again until the end
    scene.Step(0.016f);
    for (int round = 0; round < 3; ++round) {
        // Added after the last answer and before the slots close, then one taken out at the front,
        // one in the middle (the newcomer of the previous round) and one added after.
        loud.push_back(objects[0]->AddComponent<LoudProbe>());
        Destroy(loud[0]);
        loud.erase(loud.begin());
        // Example with six entries: adding one makes seven, dropping the front leaves six, and
        // index 3 is removed, leaving five; the clone below restores six. In round 0 that index is
        // the probe of o4, in rounds 1 and 2 the component added one round earlier. The probe of
        // o5 survives throughout, so cloning that object keeps working.
        Destroy(loud[loud.size() / 2]);
        loud.erase(loud.begin() + static_cast<std::ptrdiff_t>(loud.size() / 2));
        EXPECT_EQ(scene.FindObjectsOfType<Probe>(true).size(), loud.size()) << "round " << round;
        scene.Step(0.016f);
        loud.push_back(scene.Instantiate(*objects[5])->GetComponent<LoudProbe>());
    }
    // Compares the order as well as the set, so closing the empty slots must not shuffle the
    // survivors.
    EXPECT_EQ(scene.FindObjectsOfType<LoudProbe>(true), loud);
}

TEST_F(SceneTest, ReparentingKeepsWorldPoseAndActivation) {
    auto* a = scene.CreateGameObject("a");
    a->transform().SetLocalPosition({5, 0, 0});
    a->transform().SetLocalRotation(Quat::Euler(0, 90, 0));
    auto* b = scene.CreateGameObject("b");
    b->transform().SetPosition({1, 2, 3});
    // By default the world pose is kept, so b's local values have to be recomputed against a
    // parent that is shifted by 5 and turned by 90 degrees.
    b->transform().SetParent(&a->transform());
    const Vector3 p = b->transform().position();
    EXPECT_NEAR(p.x, 1, 1e-5);
    EXPECT_NEAR(p.y, 2, 1e-5);
    EXPECT_NEAR(p.z, 3, 1e-5);

    // Moving under an inactive parent disables; a cycle is refused.
    Probe* probe = AddProbe(b, "b");
    (void)probe;
    auto* off = scene.CreateGameObject("off");
    off->SetActive(false);
    log.clear();
    // b's own flag stays on; it goes inactive through its new parent, and the callback arrives
    // within this call.
    b->transform().SetParent(&off->transform());
    EXPECT_EQ(log, (std::vector<std::string>{"b.OnDisable"}));
    // off is already the parent of b, so accepting this would close a loop. The call leaves off as
    // a root.
    off->transform().SetParent(&b->transform());
    EXPECT_EQ(off->transform().parent(), nullptr);
}

TEST_F(SceneTest, WatchedTransformsAreListedOnceWhenTheyMoveUntilTheListIsTaken) {
    auto* a = scene.CreateGameObject("a");
    auto* b = scene.CreateGameObject("b");
    auto* quiet = scene.CreateGameObject("quiet");
    auto* gone = scene.CreateGameObject("gone");
    for (auto* go : {a, b, gone}) go->transform().Watch();
    std::vector<Transform*> moved;

    // Every kind of change lists the transform, once, in the order of the first changes.
    b->transform().Rotate({0, 10, 0});
    a->transform().SetLocalScale({2, 2, 2});
    // b is already listed from its Rotate, so this second change neither adds it again nor moves
    // it behind a.
    b->transform().SetLocalPosition({1, 0, 0});
    quiet->transform().SetLocalPosition({3, 0, 0});  // not watched
    scene.TakeMovedTransforms(moved);
    EXPECT_EQ(moved, (std::vector<Transform*>{&b->transform(), &a->transform()}));
    // Taking the list empties it, and the passed vector is replaced instead of appended to: it
    // held two entries before this call and holds none after it.
    scene.TakeMovedTransforms(moved);
    EXPECT_TRUE(moved.empty());

    // With false the local values stay, but quiet stands at x = 3, so the world pose of a changes
    // and that counts as a move.
    a->transform().SetParent(&quiet->transform(), false);  // new parent, same local values
    b->transform().SetEulerAngles({0, 45, 0});
    // Puts gone on the list first, so that its removal below has something to take off.
    gone->transform().SetPosition({0, 0, 9});
    // A destroyed transform leaves the list with its object.
    scene.Destroy(gone);
    // Destruction is deferred, so a step is needed before the list is taken; zero time is enough.
    scene.Step(0.0f);
    scene.TakeMovedTransforms(moved);
    EXPECT_EQ(moved, (std::vector<Transform*>{&a->transform(), &b->transform()}));
}

// Two objects destroy each other and themselves from Update, and a third is destroyed from
// OnDestroy. The scene must cope with its lists changing while it walks them and end the frame
// empty.
TEST_F(SceneTest, DestroyFromCallbacksIsSafe) {
    struct Killer : Component {
        Ref<GameObject> victim;
        void Update() override {
            Destroy(victim.get());
            Destroy(&gameObject());
        }
        void OnDestroy() override {
            // Destroying more from OnDestroy is handled in the same frame.
            auto* extra = scene().Find("extra");
            // Find no longer returns an object already marked, so the second Killer to be
            // destroyed can get null here.
            if (extra) Destroy(extra);
        }
    };
    auto* a = scene.CreateGameObject("a");
    auto* b = scene.CreateGameObject("b");
    scene.CreateGameObject("extra");
    a->AddComponent<Killer>()->victim = b;
    b->AddComponent<Killer>()->victim = a;
    scene.Step(0.016f);
    EXPECT_EQ(scene.ObjectCount(), 0u);
}

}  // namespace

namespace {

struct LateSystem : SceneSystem {
    explicit LateSystem(Scene&) {}
    int updates = 0;
    void AfterUpdate(float) override { ++updates; }
};

// Asks for another system from inside its own hook, which grows the scene's list mid-loop.
struct RequestingSystem : SceneSystem {
    explicit RequestingSystem(Scene& s) : scene(s) {}
    Scene& scene;
    // The first call creates the system, later ones return the same instance.
    void AfterUpdate(float) override { scene.System<LateSystem>(); }
};

TEST(SceneSystemTest, SystemRequestedFromAHookJoinsSafely) {
    Time::Reset();
    Scene scene("systems");
    scene.System<RequestingSystem>();
    scene.Step(0.1f);
    scene.Step(0.1f);
    ASSERT_NE(scene.FindSystem<LateSystem>(), nullptr);
    // The bound leaves open whether a system joining mid-loop gets its hook in that same frame:
    // two steps may give one or two updates.
    EXPECT_GE(scene.FindSystem<LateSystem>()->updates, 1);
}

}  // namespace

namespace {

// Only an Update and a LateUpdate, each logged; in Update it may switch another component.
struct Switcher : Component {
    std::vector<std::string>* log = nullptr;
    std::string id;
    // A one-shot order: Update carries it out once and clears it, so a later frame does not repeat
    // the switch.
    Component* target = nullptr;
    bool enableTarget = true;
    GameObject* destroyTarget = nullptr;
    void Update() override {
        // There is no null check, so log has to be assigned before the first step that reaches
        // this component.
        log->push_back(id + ".Update");
        if (target) target->SetEnabled(enableTarget);
        if (destroyTarget) Destroy(destroyTarget);
        target = nullptr;
        destroyTarget = nullptr;
    }
    void LateUpdate() override { log->push_back(id + ".LateUpdate"); }
};

// Only a FixedUpdate.
struct FixedOnly : Component {
    std::vector<std::string>* log = nullptr;
    void FixedUpdate() override { log->push_back("fixed.FixedUpdate"); }
};

}  // namespace

TEST(SceneRunListTest, EachCallbackRunsInRegistrationOrderOnlyOnComponentsThatHaveIt) {
    // The mask is worked out at compile time from the class, and names the frame callbacks that
    // the class overrides itself. A plain Component gives 0, so the scene has nothing to call on
    // it.
    static_assert(Component::FrameCallbacksOf<FixedOnly>() == Component::kFixedUpdate);
    static_assert(Component::FrameCallbacksOf<Switcher>() == (Component::kUpdate | Component::kLateUpdate));
    static_assert(Component::FrameCallbacksOf<Component>() == 0);
    static_assert(Component::FrameCallbacksOf<Probe>() == Component::kAllFrameCallbacks);
    Time::Reset();
    std::vector<std::string> log;
    Scene scene("lists");
    std::vector<Switcher*> s;
    for (const char* id : {"a", "b", "c", "d"}) {
        auto* sw = scene.CreateGameObject(id)->AddComponent<Switcher>();
        sw->log = &log;
        sw->id = id;
        s.push_back(sw);
    }
    scene.CreateGameObject("f")->AddComponent<FixedOnly>()->log = &log;
    // Exactly one fixed step of 0.02 s, so the FixedOnly line appears once. The steps of 0 s
    // further down add none.
    scene.Step(0.02f);
    EXPECT_EQ(log, (std::vector<std::string>{"fixed.FixedUpdate", "a.Update", "b.Update", "c.Update", "d.Update",
                                             "a.LateUpdate", "b.LateUpdate", "c.LateUpdate", "d.LateUpdate"}));

    // Switched during the Update walk: one enabled behind the walk waits for LateUpdate, one
    // enabled ahead runs in this walk, one disabled ahead is skipped; order stays that of creation.
    s[0]->SetEnabled(false);
    s[3]->SetEnabled(false);
    // Lets a frame pass with a and d off, so the switches below are made by components already
    // running.
    scene.Step(0.0f);
    log.clear();
    // Expected result: a has missed its place in the Update walk and shows up just in LateUpdate,
    // while d still lies ahead and gets both.
    s[1]->target = s[0];  // b enables a, behind it
    s[2]->target = s[3];  // c enables d, ahead of it
    scene.Step(0.0f);
    EXPECT_EQ(log, (std::vector<std::string>{"b.Update", "c.Update", "d.Update", "a.LateUpdate", "b.LateUpdate",
                                             "c.LateUpdate", "d.LateUpdate"}));
    log.clear();
    s[0]->target = s[2];  // a disables c, ahead of it
    s[0]->enableTarget = false;
    scene.Step(0.0f);
    // c loses its Update in the very frame that disables it, because the walk had not reached it
    // yet.
    EXPECT_EQ(log, (std::vector<std::string>{"a.Update", "b.Update", "d.Update", "a.LateUpdate", "b.LateUpdate",
                                             "d.LateUpdate"}));

    // Off and on again, and a whole object off and on: each comes back at its own place.
    log.clear();
    s[2]->SetEnabled(true);
    s[1]->gameObject().SetActive(false);
    s[1]->gameObject().SetActive(true);
    s[0]->gameObject().SetActive(false);
    // A frame without a, so that its return below is a real re-entry into the list; the lines it
    // logs are discarded.
    scene.Step(0.0f);
    s[0]->gameObject().SetActive(true);
    log.clear();
    scene.Step(0.0f);
    EXPECT_EQ(log, (std::vector<std::string>{"a.Update", "b.Update", "c.Update", "d.Update", "a.LateUpdate",
                                             "b.LateUpdate", "c.LateUpdate", "d.LateUpdate"}));

    // Destroyed during the walk: no more callbacks, and the others keep their order.
    log.clear();
    s[0]->destroyTarget = &s[2]->gameObject();
    scene.Step(0.0f);
    // The object is removed later, but c already gets neither Update nor LateUpdate once it is
    // marked.
    EXPECT_EQ(log, (std::vector<std::string>{"a.Update", "b.Update", "d.Update", "a.LateUpdate", "b.LateUpdate",
                                             "d.LateUpdate"}));
    log.clear();
    // A component made after c was destroyed goes to the end, behind d, instead of taking over c's
    // place.
    GameObject* late = scene.CreateGameObject("e");
    auto* e = late->AddComponent<Switcher>();
    e->log = &log;
    e->id = "e";
    scene.Step(0.0f);
    EXPECT_EQ(log, (std::vector<std::string>{"a.Update", "b.Update", "d.Update", "e.Update", "a.LateUpdate",
                                             "b.LateUpdate", "d.LateUpdate", "e.LateUpdate"}));
}

// A copy is not made through AddComponent<T> in this test, so it checks that cloning also passes
// on which frame callbacks the class has.
TEST(SceneRunListTest, CopiesRunTheCallbacksOfTheirClass) {
    Time::Reset();
    std::vector<std::string> log;
    Scene scene("copies");
    GameObject* templ = scene.CreateGameObject("t");
    templ->SetActive(false);
    templ->AddComponent<FixedOnly>()->log = &log;
    auto* sw = templ->AddComponent<Switcher>();
    sw->log = &log;
    sw->id = "copy";
    scene.Step(0.02f);
    // The template is inactive and must stay silent even though a full fixed step went by.
    EXPECT_TRUE(log.empty());
    // The log pointer and id are copied with the component, so the copy writes to the same vector
    // without further setup. It inherits the inactive flag and must be switched on.
    GameObject* copy = scene.Instantiate(*templ);
    copy->SetActive(true);
    scene.Step(0.02f);
    EXPECT_EQ(log, (std::vector<std::string>{"fixed.FixedUpdate", "copy.Update", "copy.LateUpdate"}));
}
