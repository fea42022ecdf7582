/*
 * Drives small scenes through a Harness and checks what comes back: frames stepped, nodes found,
 * pointer and key events delivered, and the text, sprite, colour and rectangle a node shows. The
 * pointer tests place nodes, attach handlers and compare the calls those receive, which Probe
 * notes in a list shared through a global pointer. Tile and Slot work as a pair: a drop on the
 * slot changes the tile's home, and the tile moves there when the drag ends. Time scale and fixed
 * step are static state, so a test that changes them has to put them back.
 */
#include "engine/testing/Harness.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/core/Routine.h"
#include "engine/core/Time.h"
#include "engine/input/EventSystem.h"
#include "engine/scene/Canvas.h"
#include "engine/scene/PointerEvents.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/storage/AssetStore.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

using namespace Engine;

namespace {

// Place takes the size before the position, so {200, 0, 100, 100} becomes a 100 by 100 node at x
// 200. The position is relative to the parent.
GameObject& Node(Scene& scene, const char* name, GameObject* parent, Rect r) {
    GameObject& o = scene.CreateObject(name, parent);
    o.GetRectTransform()->Place({0, 0}, {r.width, r.height}, {r.x, r.y});
    o.AddComponent<Graphic>();
    return o;
}

// ---- frames and time ----

class Waiter : public Component {
public:
    // Negative means the routine has not resumed; game time itself is never below zero, so the
    // test can tell the two apart.
    double resumedAt = -1;
    void Wait(double seconds) { StartRoutine(WaitThenNote(this, seconds)); }

private:
    // Static with an explicit self, so the coroutine keeps its own copy of the pointer. The
    // component must still be alive when the wait ends.
    static Routine WaitThenNote(Waiter* self, double seconds) {
        co_await WaitSeconds(seconds);
        self->resumedAt = Time::GameTime();
    }
};

struct AdvanceCase {
    float step;
    float timeScale;
    double seconds;
    // The seconds divided by step times scale, rounded up. 0.75 s at 1/60 is 45 frames, at half
    // scale 90, and 0.25 s at 0.1 is 2.5, so 3.
    int frames;
    // GoogleTest finds PrintTo by argument lookup and uses it to show the case when it fails, in
    // place of raw bytes.
    friend void PrintTo(const AdvanceCase& c, std::ostream* os) {
        *os << c.seconds << " s at step " << c.step << ", scale " << c.timeScale;
    }
};

class Advance : public ::testing::TestWithParam<AdvanceCase> {
protected:
    // The scale outlives the Harness, so a case at half speed would otherwise slow down the tests
    // after it.
    void TearDown() override { Time::SetTimeScale(1); }
};

TEST_P(Advance, StepsUntilTheGameTimeHasPassed) {
    const AdvanceCase& c = GetParam();
    Harness h(c.step);
    Waiter* w = h.GetScene().CreateObject("W").AddComponent<Waiter>();
    Time::SetTimeScale(c.timeScale);
    // The wait starts at the same game time as the advance below, so both cover the same span.
    w->Wait(c.seconds);
    EXPECT_EQ(h.AdvanceSeconds(c.seconds), c.frames);
    // A routine waiting just as long has resumed in the last of those frames.
    EXPECT_GE(w->resumedAt, 0);
    EXPECT_EQ(h.FramesStepped(), c.frames);
}

INSTANTIATE_TEST_SUITE_P(Harness, Advance,
                         ::testing::Values(AdvanceCase{1.0f / 60.0f, 1, 0.75, 45},
                                           AdvanceCase{1.0f / 60.0f, 0.5f, 0.75, 90},
                                           AdvanceCase{0.1f, 1, 0.25,
                                                       3},  // rounds up to whole frames
                                           AdvanceCase{1.0f / 30.0f, 1, 1.0, 30}));

TEST(HarnessTime, FrozenTimeDoesNotHang) {
    Harness h;
    Time::SetTimeScale(0);
    // At scale 0 game time stands still, and stepping until it has passed would never end. The
    // harness has to give up without a single frame.
    EXPECT_EQ(h.AdvanceSeconds(1), 0);
    Time::SetTimeScale(1);
}

TEST(HarnessTime, RestoresTheFixedStepItReplaced) {
    Time::SetFixedStep(0.5f);
    {
        // The constructor replaces the global step and the destructor puts the earlier one back,
        // hence the inner scope.
        Harness h(0.1f);
        EXPECT_FLOAT_EQ(Time::FixedStep(), 0.1f);
        h.StepFrames(2);
        // Two frames of 0.1 read as 0.2, so game time counts from the start of this harness.
        EXPECT_NEAR(Time::GameTime(), 0.2, 1e-6);
    }
    EXPECT_FLOAT_EQ(Time::FixedStep(), 0.5f);
    // Keeps the 0.5 step from leaking into later tests.
    Time::SetFixedStep(0);
}

// ---- finding nodes ----

TEST(HarnessFind, ByNameDepthFirstIncludingInactiveAndByPath) {
    Harness h;
    Scene& s = h.GetScene();
    GameObject& canvas = s.CreateObject("Canvas");
    GameObject& board = s.CreateObject("Board", &canvas);
    GameObject& deep = s.CreateObject("Cell", &board);
    GameObject& later = s.CreateObject("Cell", &canvas);  // shallower, but after Board's subtree
    GameObject& hidden = s.CreateObject("Hidden", &later);
    later.SetActive(false);
    GameObject& otherRoot = s.CreateObject("Popup");

    // Board's whole subtree is searched before its sibling, so the deeper Cell wins over the
    // shallower one.
    EXPECT_EQ(h.Find("Cell"), &deep);
    EXPECT_EQ(h.Find("Hidden"), &hidden);
    EXPECT_EQ(h.Find("Popup"), &otherRoot);
    EXPECT_EQ(h.Find("Canvas"), &canvas);
    EXPECT_EQ(h.Find("Nope"), nullptr);
    EXPECT_EQ(h.FindPath("Canvas/Board/Cell"), &deep);
    EXPECT_EQ(h.FindPath("Board/Cell"), nullptr);  // paths start at a root
    EXPECT_EQ(h.Get<Transform>("Board"), &board.GetTransform());
    EXPECT_EQ(h.Get<Canvas>("Board"), nullptr);
    // A missing node and a missing component both give null, so a caller cannot tell them apart by
    // the result.
    EXPECT_EQ(h.Get<Canvas>("Nope"), nullptr);
}

// ---- pointer through the real path ----

std::vector<std::string>* gEvents = nullptr;

class Probe : public Component,
              public IPointerDownHandler,
              public IPointerUpHandler,
              public IPointerClickHandler,
              public IBeginDragHandler,
              public IDragHandler,
              public IEndDragHandler,
              public IDropHandler {
public:
    std::string label;
    void OnPointerDown(PointerEventData&) override { Note("Down"); }
    void OnPointerUp(PointerEventData&) override { Note("Up"); }
    void OnPointerClick(PointerEventData&) override { Note("Click"); }
    void OnBeginDrag(PointerEventData&) override { Note("BeginDrag"); }
    // Not noted, because the expected lists would then depend on how many moves a drag is made of.
    void OnDrag(PointerEventData&) override {}
    void OnEndDrag(PointerEventData&) override { Note("EndDrag"); }
    void OnDrop(PointerEventData&) override { Note("Drop"); }

private:
    void Note(const char* what) {
        if (gEvents) gEvents->push_back(label + ":" + what);
    }
};

// A tile as the game makes them: lifted on begin-drag (no longer blocking
// the pointer), follows the pointer, and settles back on end-drag unless a
// drop moved it.
class Tile : public Component,
             public IBeginDragHandler,
             public IDragHandler,
             public IEndDragHandler {
public:
    void OnBeginDrag(PointerEventData&) override {
        // With the tile out of the pointer's way, the release can hit the slot lying beneath it.
        GetComponent<CanvasGroup>()->SetBlocksRaycasts(false);
        _home = GetRectTransform()->AnchoredPosition();
    }
    void OnDrag(PointerEventData& e) override {
        RectTransform* rt = GetRectTransform();
        // The pointer moves in screen pixels and the tile in canvas units. At a scale factor of 2,
        // a move of 10 pixels shifts the tile by 5.
        rt->SetAnchoredPosition(rt->AnchoredPosition() +
                                e.delta / Canvas::Of(GetGameObject())->ScaleFactor());
    }
    void OnEndDrag(PointerEventData&) override {
        GetComponent<CanvasGroup>()->SetBlocksRaycasts(true);
        // _home is the place noted at begin-drag unless a drop called SetHome since, so OnDrop has
        // to run before this.
        GetRectTransform()->SetAnchoredPosition(_home);
    }
    void SetHome(Vec2 p) { _home = p; }

private:
    Vec2 _home;
};

class Slot : public Component, public IDropHandler {
public:
    int drops = 0;
    void OnDrop(PointerEventData& e) override {
        ++drops;
        auto* tile = e.pointerDrag ? e.pointerDrag->GetComponent<Tile>() : nullptr;
        // The slot's anchored position serves as the tile's home only because both are placed
        // under the same parent in the same way. Something dragged without a Tile still counts as
        // a drop.
        if (tile) tile->SetHome(GetRectTransform()->AnchoredPosition());
    }
};

class HarnessPointer : public ::testing::Test {
protected:
    void SetUp() override { gEvents = &events; }
    // The list belongs to the fixture, so the global pointer must be cleared before the fixture
    // goes. Note skips a null pointer.
    void TearDown() override { gEvents = nullptr; }
    Probe* AddProbe(GameObject& o, const char* label) {
        Probe* p = o.AddComponent<Probe>();
        p->label = label;
        return p;
    }
    std::vector<std::string> events;
    Harness h;
};

TEST_F(HarnessPointer, TapClicksAndMakesAnEventSystemWhenThereIsNone) {
    GameObject& a = Node(h.GetScene(), "A", nullptr, {0, 0, 100, 100});
    AddProbe(a, "A");
    h.Tap(a);
    EXPECT_EQ(events, (std::vector<std::string>{"A:Down", "A:Up", "A:Click"}));
    // One frame for the press and one for the release.
    EXPECT_EQ(h.FramesStepped(), 2);
    EXPECT_EQ(h.GetScene().FindObjectsOfType<EventSystem>().size(), 1u);
    h.Tap(a);
    // The second tap uses the event system made by the first instead of adding another.
    EXPECT_EQ(h.GetScene().FindObjectsOfType<EventSystem>().size(), 1u);
}

TEST_F(HarnessPointer, PressMoveReleaseStepOneFrameEach) {
    GameObject& a = Node(h.GetScene(), "A", nullptr, {0, 0, 100, 100});
    GameObject& b = Node(h.GetScene(), "B", nullptr, {200, 0, 100, 100});
    AddProbe(a, "A");
    AddProbe(b, "B");
    h.PressAt(a);
    EXPECT_EQ(events, (std::vector<std::string>{"A:Down"}));
    EXPECT_EQ(h.PointerPosition(), Vec2(50, 50));
    // From the centre of A at (50, 50) to the centre of B at (250, 50) is far enough to begin a
    // drag in one move.
    h.MoveTo(b);
    EXPECT_EQ(events, (std::vector<std::string>{"A:Down", "A:BeginDrag"}));
    h.Release();
    // The drop goes to the node under the pointer, the other calls to the node that was pressed. A
    // press that became a drag gives no click.
    EXPECT_EQ(events,
              (std::vector<std::string>{"A:Down", "A:BeginDrag", "A:Up", "B:Drop", "A:EndDrag"}));
    EXPECT_EQ(h.FramesStepped(), 3);
}

TEST_F(HarnessPointer, DragOntoTheNodeItStartsOnStillDrags) {
    // Closer than the threshold: the harness steps out past it and back.
    GameObject& a = Node(h.GetScene(), "A", nullptr, {0, 0, 100, 100});
    AddProbe(a, "A");
    h.Drag(a, a, 3);
    EXPECT_EQ(events,
              (std::vector<std::string>{"A:Down", "A:BeginDrag", "A:Up", "A:Drop", "A:EndDrag"}));
    // The detour past the threshold ends where it should, at the centre of the target.
    EXPECT_EQ(h.PointerPosition(), Vec2(50, 50));
}

TEST_F(HarnessPointer, DraggedTileLetsTheDropReachTheSlotUnderIt) {
    Scene& s = h.GetScene();
    GameObject& canvas = s.CreateObject("Canvas");
    canvas.AddComponent<Canvas>()->SetScreenSize({540, 960});
    GameObject& slotNode = Node(s, "Slot", &canvas, {600, 200, 200, 200});
    Slot* slot = slotNode.AddComponent<Slot>();
    // A later sibling, so it draws over the slot once it lies there.
    GameObject& tileNode = Node(s, "Tile", &canvas, {100, 200, 200, 200});
    tileNode.AddComponent<CanvasGroup>();
    tileNode.AddComponent<Tile>();
    // Taken before the drag as the expected place. Slot and tile are both 200 by 200, so the whole
    // rectangles can be compared later.
    const Rect slotRect = h.WorldRect(slotNode);

    h.Drag(tileNode, slotNode, 6);
    EXPECT_EQ(slot->drops, 1);
    // The drop set the new home before end-drag put the tile there.
    EXPECT_EQ(h.WorldRect(tileNode), slotRect);
    EXPECT_TRUE(CanvasGroup::BlocksRaycastsOf(tileNode));

    // Released over nothing: back home, no drop.
    h.Drag(tileNode, *h.Find("Canvas"), 6);
    EXPECT_EQ(slot->drops, 1);
    // Home is the slot's place by now, noted afresh when this second drag began, and no longer the
    // tile's starting place.
    EXPECT_EQ(h.WorldRect(tileNode), slotRect);
}

// ---- keys ----

class KeyWatch : public Component {
public:
    // One entry per Update, so the list shows the key frame by frame.
    std::vector<bool> downs;

protected:
    void Update() override { downs.push_back(Input::GetKeyDown(Key::N)); }
};

TEST(HarnessKeys, AKeyTapIsDownForExactlyOneFrame) {
    Harness h;
    KeyWatch* w = h.GetScene().CreateObject("W").AddComponent<KeyWatch>();
    h.StepFrames(1);
    h.TapKey(Key::N);
    h.StepFrames(2);
    // One frame before the tap, one stepped by TapKey itself and two after it make the four
    // entries.
    EXPECT_EQ(w->downs, (std::vector<bool>{false, true, false, false}));
    EXPECT_FALSE(Input::GetKey(Key::N));
}

// ---- readers ----

TEST(HarnessReaders, ReadWhatANodeShows) {
    Harness h;
    Scene& s = h.GetScene();
    GameObject& label = s.CreateObject("Label");
    Text* text = label.AddComponent<Text>();
    text->SetText(std::string_view("<b>Hi</b> <color=#ff0000>there</color> \xF0\x9F\x90\xB1"));
    text->SetColor(Color::Red());

    GameObject& picture = s.CreateObject("Picture");
    Image* image = picture.AddComponent<Image>();
    const Sprite* cat = AssetStore::Shared().GetSprite("emoji:\xF0\x9F\x90\xB1");
    image->SetSprite(cat);
    image->SetColor(Color::Grey());

    GameObject& plain = s.CreateObject("Plain", &picture);
    plain.GetRectTransform()->Place({0, 0}, {10, 20}, {5, 6});
    // The parent is placed after its child, so WorldRect has to work from the current positions
    // when it is asked.
    picture.GetRectTransform()->Place({0, 0}, {100, 100}, {30, 40});

    // The markup tags are gone from the result, and the other characters come through unchanged.
    EXPECT_EQ(Harness::TextOf(label), "Hi there \xF0\x9F\x90\xB1");
    // A reader asked about something the node does not have gives an empty value: an empty string,
    // a null sprite or no colour.
    EXPECT_EQ(Harness::TextOf(picture), "");
    EXPECT_EQ(Harness::SpriteOf(picture), cat);
    EXPECT_EQ(Harness::SpriteOf(label), nullptr);
    EXPECT_EQ(Harness::ColorOf(label), Color::Red());
    EXPECT_EQ(Harness::ColorOf(picture), Color::Grey());
    EXPECT_EQ(Harness::ColorOf(plain), std::nullopt);
    // The parent's (30, 40) plus the child's own (5, 6). Half of the 10 by 20 size added to that
    // gives the centre (40, 56).
    EXPECT_EQ(Harness::WorldRect(plain), Rect(35, 46, 10, 20));
    EXPECT_EQ(Harness::CenterOf(plain), Vec2(40, 56));

    EXPECT_TRUE(Harness::IsActive(plain));
    picture.SetActive(false);
    // IsActive takes the parents into account, while the child's own flag stays set.
    EXPECT_FALSE(Harness::IsActive(plain));
    EXPECT_TRUE(plain.ActiveSelf());
}

}  // namespace
