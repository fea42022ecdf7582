#include "engine/scene/Scene.h"

#include <cxxabi.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Time.h"
#include "engine/scene/Template.h"
#include "engine/scene/Transform.h"

using namespace Engine;

namespace {

std::vector<std::string>* gLog = nullptr;

// Records its lifecycle calls as "name:Hook".
class Probe : public Component {
public:
    std::string label = "p";
    int updates = 0;

protected:
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override {
        ++updates;
        if (updates == 1) Note("Update");
    }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }

private:
    void Note(const char* hook) {
        if (gLog) gLog->push_back(label + ":" + hook);
    }
};

class Other : public Component {};

namespace Deep {
class Named : public Component {};
}  // namespace Deep

class SceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        Time::SetFixedStep(1.0f / 60.0f);
        Time::Reset();
        gLog = &log;
    }
    void TearDown() override {
        gLog = nullptr;
        Time::SetFixedStep(0);
    }
    void Frame() { scene.Frame(0); }
    Probe* AddProbe(GameObject& o, const char* label) {
        Probe* p = o.AddComponent<Probe>();
        p->label = label;
        return p;
    }
    std::vector<std::string> log;
    Scene scene;
};

TEST_F(SceneTest, LifecycleOrderAcrossFramesAndActivation) {
    GameObject& o = scene.CreateObject("o");
    // Awake and OnEnable run inside AddComponent outside a build, before the
    // label is set; so use a template to see them with the label.
    Template<Probe> t([](Scene& s, GameObject* parent) {
        Probe* p = s.CreateObject("made", parent).AddComponent<Probe>();
        p->label = "a";
        return p;
    });
    Probe* a = t.Instantiate(&o);
    EXPECT_EQ(log, (std::vector<std::string>{"a:Awake", "a:OnEnable"}));
    Frame();
    EXPECT_EQ(log, (std::vector<std::string>{"a:Awake", "a:OnEnable", "a:Start", "a:Update"}));
    log.clear();
    o.SetActive(false);
    EXPECT_FALSE(a->GetGameObject().ActiveInHierarchy());
    Frame();
    EXPECT_EQ(a->updates, 1);
    o.SetActive(true);
    Frame();
    EXPECT_EQ(log, (std::vector<std::string>{"a:OnDisable", "a:OnEnable"}));  // Start only once
    EXPECT_EQ(a->updates, 2);
    a->SetEnabled(false);
    EXPECT_EQ(log.back(), "a:OnDisable");
}

// The active scene is the newest one alive, whatever order scenes go in.
TEST(SceneActiveTest, NewestLiveSceneInAnyDestructionOrder) {
    Scene* const before = Scene::Active();
    auto a = std::make_unique<Scene>();
    auto b = std::make_unique<Scene>();
    auto c = std::make_unique<Scene>();
    EXPECT_EQ(Scene::Active(), c.get());
    b.reset();
    EXPECT_EQ(Scene::Active(), c.get());
    c.reset();  // b is gone: a, not the freed b
    EXPECT_EQ(Scene::Active(), a.get());
    auto d = std::make_unique<Scene>();
    a.reset();
    EXPECT_EQ(Scene::Active(), d.get());
    d.reset();
    EXPECT_EQ(Scene::Active(), before);
}

TEST_F(SceneTest, InactiveObjectsAwakeOnFirstActivation) {
    GameObject& parent = scene.CreateObject("parent");
    parent.SetActive(false);
    GameObject& child = scene.CreateObject("child", &parent);
    Probe* p = AddProbe(child, "c");
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(p->IsActiveAndEnabled());
    parent.SetActive(true);
    EXPECT_EQ(log, (std::vector<std::string>{"c:Awake", "c:OnEnable"}));
}

TEST_F(SceneTest, FindsLiveComponentsInHierarchyOrder) {
    GameObject& a = scene.CreateObject("a");
    GameObject& b = scene.CreateObject("b");
    GameObject& a1 = scene.CreateObject("a1", &a);
    GameObject& hidden = scene.CreateObject("hidden", &b);
    Probe* pb = AddProbe(b, "b");
    Probe* pa1 = AddProbe(a1, "a1");
    Probe* pa = AddProbe(a, "a");
    AddProbe(hidden, "h");
    hidden.SetActive(false);
    EXPECT_EQ(scene.FindObjectsOfType<Probe>(), (std::vector<Probe*>{pa, pa1, pb}));
    EXPECT_EQ(scene.FindObjectOfType<Probe>(), pa);
    EXPECT_EQ(b.GetComponentInChildren<Probe>(true), pb);
    GameObject& leaf = scene.CreateObject("leaf", &a1);
    EXPECT_EQ(leaf.GetComponentInParent<Probe>(), pa1);
    EXPECT_EQ(b.GetComponentsInChildren<Probe>(true).size(), 2u);
    EXPECT_EQ(scene.Find("a/a1"), &a1);
    EXPECT_EQ(scene.Find("a/zz"), nullptr);
    EXPECT_EQ(scene.FindObjectOfType<Other>(), nullptr);
}

class LateProbe : public Probe {};

// The search answers from the scene's lists by class, which know nothing of
// the tree: what it finds must still follow the tree as it is now.
TEST_F(SceneTest, FoundComponentsFollowTheTreeAsItChanges) {
    GameObject& a = scene.CreateObject("a");
    GameObject& b = scene.CreateObject("b");
    GameObject& a1 = scene.CreateObject("a1", &a);
    GameObject& a2 = scene.CreateObject("a2", &a);
    // Made in an order unlike the tree's; a subclass counts as its base.
    Probe* pa2 = a2.AddComponent<LateProbe>();
    Probe* pb = AddProbe(b, "b");
    Probe* pa1 = AddProbe(a1, "a1");
    Probe* pa = a.AddComponent<LateProbe>();
    Probe* pa_ = AddProbe(a, "a second");
    using List = std::vector<Probe*>;
    EXPECT_EQ(scene.FindObjectsOfType<Probe>(), (List{pa, pa_, pa1, pa2, pb}));
    EXPECT_EQ(scene.FindObjectsOfType<LateProbe>(),
              (std::vector<LateProbe*>{static_cast<LateProbe*>(pa), static_cast<LateProbe*>(pa2)}));

    a1.SetSiblingIndex(1);  // a2 before a1 now
    EXPECT_EQ(scene.FindObjectsOfType<Probe>(), (List{pa, pa_, pa2, pa1, pb}));
    a.SetParent(&b);  // b's own component before its new child
    EXPECT_EQ(scene.FindObjectsOfType<Probe>(), (List{pb, pa, pa_, pa2, pa1}));

    scene.Destroy(pa_);
    scene.Destroy(&a2);
    EXPECT_EQ(scene.FindObjectsOfType<Probe>(), (List{pb, pa, pa1}));
    Frame();  // freed now
    GameObject& c = scene.CreateObject("c");
    Probe* pc = AddProbe(c, "c");
    EXPECT_EQ(scene.FindObjectsOfType<Probe>(), (List{pb, pa, pa1, pc}));
    scene.Destroy(&b);
    Frame();
    EXPECT_EQ(scene.FindObjectsOfType<Probe>(), (List{pc}));
    EXPECT_TRUE(scene.FindObjectsOfType<Other>().empty());
}

Routine Ticks(int& n) {
    for (;;) {
        co_await NextFrame();
        ++n;
    }
}

class Ticker : public Component {
public:
    int ticks = 0;

protected:
    void Start() override { StartRoutine(Ticks(ticks)); }
};

TEST_F(SceneTest, DestroyTakesTheObjectOutAtOnceAndFreesItAtFrameEnd) {
    GameObject& parent = scene.CreateObject("parent");
    GameObject& victim = scene.CreateObject("victim", &parent);
    Probe* p = AddProbe(victim, "v");
    Ticker* ticker = victim.AddComponent<Ticker>();
    Ref<Probe> ref = p;
    Frame();
    Frame();
    const int ticks = ticker->ticks;
    EXPECT_GE(ticks, 1);
    log.clear();

    scene.Destroy(&victim);
    EXPECT_FALSE(ref);
    EXPECT_EQ(parent.ChildCount(), 0);
    EXPECT_EQ(scene.FindObjectOfType<Probe>(), nullptr);
    EXPECT_EQ(scene.Find("parent/victim"), nullptr);
    EXPECT_EQ(log, (std::vector<std::string>{"v:OnDisable"}));
    scene.Destroy(&victim);  // twice is harmless
    Frame();
    EXPECT_EQ(log, (std::vector<std::string>{"v:OnDisable", "v:OnDestroy"}));
    EXPECT_EQ(scene.Routines().RunningCount(), 0u);
}

TEST_F(SceneTest, DestroyedSubtreeStopsTheRoutinesDeepInIt) {
    GameObject& top = scene.CreateObject("top");
    GameObject& middle = scene.CreateObject("middle", &top);
    Ticker* deep = scene.CreateObject("deep", &middle).AddComponent<Ticker>();
    Ticker* other = scene.CreateObject("other").AddComponent<Ticker>();
    Frame();
    Frame();
    ASSERT_EQ(scene.Routines().RunningCount(), 2u);
    const int deepTicks = deep->ticks;

    scene.Destroy(&top);
    EXPECT_EQ(deep->ticks, deepTicks);  // still readable until the frame ends
    EXPECT_EQ(scene.Routines().RunningCount(), 1u);
    const int otherTicks = other->ticks;
    Frame();
    Frame();
    EXPECT_GT(other->ticks, otherTicks);
}

// Objects come and go by the hundred with each board, and their memory is
// used again: a Ref to a destroyed object reads none even when a new object
// now sits where it was.
TEST_F(SceneTest, NewObjectsInRecycledMemoryAreNewToRefs) {
    GameObject& old = scene.CreateObject("old");
    Ref<GameObject> oldObject = &old;
    Ref<Probe> oldProbe = AddProbe(old, "old");
    const void* oldAddress = oldProbe.Unchecked();
    scene.Destroy(&old);
    Frame();  // freed

    std::vector<Probe*> made;
    for (int i = 0; i < 8; ++i) made.push_back(AddProbe(scene.CreateObject("new"), "new"));
    EXPECT_FALSE(oldObject);
    EXPECT_FALSE(oldProbe);
    bool reused = false;
    for (Probe* p : made) {
        Ref<Probe> ref = p;
        EXPECT_EQ(ref.Get(), p);
        reused = reused || p == oldAddress;
    }
#ifndef WORDCHAT_HEAP_BLOCKS
    EXPECT_TRUE(reused) << "the freed probe's memory was not used again";
#endif
    scene.Destroy(&made.front()->GetGameObject());
    EXPECT_TRUE(Ref<Probe>(made.back()));
}

// What a renderer or a layout group keyed on a subtree stamp reads must
// change with every change after the read, also while a template builds.
TEST_F(SceneTest, SubtreeStampsChangeAfterEachReadDuringABuild) {
    GameObject& parent = scene.CreateObject("parent");
    GameObject& elsewhere = scene.CreateObject("elsewhere");
    const std::uint64_t before = parent.SubtreeStamp();
    const std::uint64_t elsewhereBefore = elsewhere.SubtreeStamp();
    std::uint64_t read = 0, afterChange = 0;
    Template<Other> recipe([&](Scene& s, GameObject* at) {
        GameObject& root = s.CreateObject("root", at);
        GameObject& leaf = s.CreateObject("leaf", &root);
        read = at->SubtreeStamp();
        leaf.GetRectTransform()->SetSizeDelta({5, 5});
        afterChange = at->SubtreeStamp();
        // Moved out after its old parents were marked with it.
        GameObject& moved = s.CreateObject("moved", &root);
        moved.GetRectTransform()->SetSizeDelta({3, 3});
        moved.SetParent(&elsewhere, false);
        return root.AddComponent<Other>();
    });
    recipe.Instantiate(&parent);
    EXPECT_NE(read, before);
    EXPECT_NE(afterChange, read);
    EXPECT_NE(elsewhere.SubtreeStamp(), elsewhereBefore);
}

// Logs its Update and LateUpdate as "name:U" and "name:L"; may act on others
// from its Update.
class Stepper : public Component {
public:
    std::string label;
    std::function<void()> onUpdate;

protected:
    void Update() override {
        gLog->push_back(label + ":U");
        if (onUpdate) std::exchange(onUpdate, nullptr)();
    }
    void LateUpdate() override { gLog->push_back(label + ":L"); }
};

class UpdateOnly : public Component {
protected:
    void Update() override { gLog->push_back("u:U"); }
};

class LateOnly : public Component {
protected:
    void LateUpdate() override { gLog->push_back("l:L"); }
};

// The frame keeps lists of the components with an Update or LateUpdate; they
// must behave as a walk over every component in creation order would.
TEST_F(SceneTest, UpdateListsFollowCreationOrderAndChangesMidFrame) {
    GameObject& o = scene.CreateObject("o");
    Stepper* first = o.AddComponent<Stepper>();
    first->label = "first";
    o.AddComponent<Other>();  // has neither
    o.AddComponent<UpdateOnly>();
    o.AddComponent<LateOnly>();
    Stepper* later = o.AddComponent<Stepper>();
    later->label = "later";
    Stepper* early = nullptr;
    Frame();
    EXPECT_EQ(log,
              (std::vector<std::string>{"first:U", "u:U", "later:U", "first:L", "l:L", "later:L"}));

    // Disabled for a few frames, it comes back in its place.
    later->SetEnabled(false);
    Frame();
    Frame();
    log.clear();
    // From first's Update: a new component waits for the next frame (Start
    // first); one enabled again later in the order runs in this very frame.
    first->onUpdate = [&] {
        early = o.AddComponent<Stepper>();
        early->label = "new";
        later->SetEnabled(true);
    };
    Frame();
    EXPECT_EQ(log,
              (std::vector<std::string>{"first:U", "u:U", "later:U", "first:L", "l:L", "later:L"}));
    log.clear();
    // One disabled by an earlier one's Update misses this frame.
    first->onUpdate = [&] { later->SetEnabled(false); };
    Frame();
    EXPECT_EQ(log,
              (std::vector<std::string>{"first:U", "u:U", "new:U", "first:L", "l:L", "new:L"}));
    log.clear();
    scene.Destroy(early);
    later->SetEnabled(true);
    Frame();
    EXPECT_EQ(log,
              (std::vector<std::string>{"first:U", "u:U", "later:U", "first:L", "l:L", "later:L"}));
}

TEST_F(SceneTest, DestroyingOneComponentKeepsTheObject) {
    GameObject& o = scene.CreateObject("o");
    Probe* p = AddProbe(o, "p");
    Other* other = o.AddComponent<Other>();
    scene.Destroy(p);
    EXPECT_EQ(o.GetComponent<Probe>(), nullptr);
    EXPECT_EQ(o.GetComponent<Other>(), other);
    scene.Destroy(&o.GetTransform());  // destroys the whole object
    EXPECT_TRUE(o.IsDestroyed());
    Frame();
}

TEST_F(SceneTest, TemplatesBuildFreshTreesUnderTheParent) {
    GameObject& parent = scene.CreateObject("parent");
    Template<Other> cell([](Scene& s, GameObject* at) {
        GameObject& root = s.CreateObject("Cell", at);
        s.CreateObject("Hint", &root);
        return root.AddComponent<Other>();
    });
    Other* one = cell.Instantiate(&parent);
    Other* two = cell.Instantiate(&parent);
    EXPECT_NE(one, two);
    EXPECT_EQ(parent.ChildCount(), 2);
    EXPECT_NE(one->GetGameObject().Find("Hint"), nullptr);
    EXPECT_EQ(one->TypeName(), "Other");
    EXPECT_EQ(parent.AddComponent<Deep::Named>()->TypeName(), "Named");
    EXPECT_EQ(one->GetTransform().TypeName(), "RectTransform");
}

// The page names components without the C++ library's demangler: for plain
// classes its reading must be the library's, and anything else is left to it.
TEST(ComponentTypeNameTest, PlainClassesReadAsTheLibraryDemanglesThem) {
    struct Local {};
    for (const std::type_info* type :
         {&typeid(Other), &typeid(Deep::Named), &typeid(RectTransform), &typeid(Scene)}) {
        int status = 0;
        std::unique_ptr<char, void (*)(void*)> library(
            abi::__cxa_demangle(type->name(), nullptr, nullptr, &status), std::free);
        ASSERT_EQ(status, 0);
        EXPECT_EQ(Component::PlainTypeName(type->name()), library.get()) << type->name();
    }
    EXPECT_EQ(Component::PlainTypeName(typeid(Local).name()), "");
    EXPECT_EQ(Component::PlainTypeName(typeid(Template<Other>).name()), "");
    const std::pair<const char*, const char*> cases[] = {
        {"N4TAVU6Visual3VFXE", "TAVU::Visual::VFX"},
        {"4Cell", "Cell"},
        {"N12_GLOBAL__N_15LocalE", "(anonymous namespace)::Local"},
        {"N4TAVU6Visual", ""},  // cut off before its E
        {"4Ce", ""},            // a length past the end
        {"N4TAVU3VFXE1x", ""},  // something after the name
        {"St6vectorIiE", ""},   // std:: and templates are the library's
        {"", ""},
    };
    for (const auto& [mangled, plain] : cases)
        EXPECT_EQ(Component::PlainTypeName(mangled), plain) << mangled;
}

}  // namespace
