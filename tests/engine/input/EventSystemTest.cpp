/*
 * Checks how pointer input becomes events on scene objects: which object is chosen, in what order
 * its handlers are called, and what happens when objects vanish on the way. A test places boxes,
 * attaches handlers that note their calls in a shared list, feeds in presses, moves and releases,
 * and compares the list with the expected order. Input is queued and takes effect when a frame
 * runs, so some tests put several actions into one frame on purpose. Variations on one theme are
 * tables run through parameterized tests.
 */
#include "engine/input/EventSystem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/scene/Canvas.h"
#include "tests/engine/input/InputTestSupport.h"

using namespace Engine;
using namespace InputTesting;

namespace {

using Events = std::vector<std::string>;

// Takes clicks and nothing else, so an object with just this has no drag target and becomes the
// press target only through its click handler.
class ClickOnly : public Component, public IPointerClickHandler {
public:
    std::string label;
    void OnPointerClick(PointerEventData&) override { Note(label, "Click"); }
};

// Takes the press but not the click, which lets a test separate the two lookups.
class DownOnly : public Component, public IPointerDownHandler {
public:
    std::string label;
    void OnPointerDown(PointerEventData&) override { Note(label, "Down"); }
};

class Hover : public Component, public IPointerEnterHandler, public IPointerExitHandler {
public:
    std::string label;
    void OnPointerEnter(PointerEventData&) override { Note(label, "Enter"); }
    void OnPointerExit(PointerEventData&) override { Note(label, "Exit"); }
};

class Wheel : public Component, public IScrollHandler {
public:
    // Kept as values instead of notes in the event list, since the amount scrolled matters here.
    std::vector<Vec2> deltas;
    void OnScroll(PointerEventData& e) override { deltas.push_back(e.scrollDelta); }
};

// Works for the handlers above that have a label; Wheel has none and is added directly.
template <typename T>
T* Add(GameObject& o, const char* label) {
    T* t = o.AddComponent<T>();
    t->label = label;
    return t;
}

// ---- drag and drop ----

using DragAndDrop = PointerFixture;

// The first move is 30 pixels, past the threshold of 10, so it brings both BeginDrag and a Drag.
// On release A gets Up first, then the object under the pointer gets Drop, and EndDrag comes last.
// A's handler may therefore rely on the drop being settled by the time its drag ends. A drag that
// has begun rules out the click.
TEST_F(DragAndDrop, DropReachesTheTargetBeforeEndDragReachesTheDraggedAndNothingClicks) {
    GameObject& a = Box("A", nullptr, {0, 0, 100, 100});
    GameObject& b = Box("B", nullptr, {200, 0, 100, 100});
    Record(a, "A");
    Recorder* target = Record(b, "B");

    Press({50, 50});
    MoveTo({80, 50});
    MoveTo({150, 50});
    MoveTo({250, 50});
    Release();

    EXPECT_EQ(events, (Events{"A:Down", "A:InitDrag", "A:BeginDrag", "A:Drag", "A:Drag", "A:Drag",
                              "A:Up", "B:Drop", "A:EndDrag"}));
    // The recorder has its own copy of the event data, so it still names the dragged object here,
    // although the system's pointer has already been cleared.
    const PointerEventData* drop = target->Last("Drop");
    ASSERT_NE(drop, nullptr);
    EXPECT_EQ(drop->pointerDrag, &a);
    EXPECT_EQ(drop->pointerPress, &a);
    EXPECT_EQ(drop->position, Vec2(250, 50));
    EXPECT_EQ(drop->pressPosition, Vec2(50, 50));
    ASSERT_FALSE(drop->hovered.empty());
    EXPECT_EQ(drop->hovered.front(), &b);
    // The release forgets the press.
    EXPECT_FALSE(system->Pointer().pointerDrag);
    EXPECT_FALSE(system->Pointer().pointerPress);
    EXPECT_FALSE(system->IsPressing());
}

// Names where the drop of its object goes: a fixed object, or none.
class Chooser : public Component, public IDropTargetChooser {
public:
    GameObject* choice = nullptr;
    GameObject* ChooseDropTarget(PointerEventData&) override { return choice; }
};

// The pointer is released over B both times. With C chosen the drop goes to C; with no choice it
// falls back to the object under the pointer.
TEST_F(DragAndDrop, TheDraggedObjectCanNameWhereItsDropGoes) {
    GameObject& a = Box("A", nullptr, {0, 0, 100, 100});
    GameObject& b = Box("B", nullptr, {200, 0, 100, 100});
    GameObject& c = Box("C", nullptr, {400, 0, 100, 100});
    Record(a, "A");
    Record(b, "B");
    Record(c, "C");
    Chooser* chooser = a.AddComponent<Chooser>();
    struct Case {
        GameObject* choice;
        const char* dropped;
    };
    // The same objects serve both rounds, so the second also shows that nothing of the first
    // choice is left over.
    for (const Case& k : {Case{&c, "C:Drop"}, Case{nullptr, "B:Drop"}}) {
        chooser->choice = k.choice;
        events.clear();
        Press({50, 50});
        MoveTo({150, 50});
        MoveTo({250, 50});  // released over B
        Release();
        EXPECT_EQ(events, (Events{"A:Down", "A:InitDrag", "A:BeginDrag", "A:Drag", "A:Drag", "A:Up",
                                  k.dropped, "A:EndDrag"}));
    }
}

// Movement below the threshold is not made up for later: the press is at 50 and the frames go to
// 54 and 62, so the first Drag carries 62 - 54 = 8 and not 12. A frame without movement sends no
// Drag.
TEST_F(DragAndDrop, DragDeltaIsTheMovementOfEachFrameFromTheBeginDragFrameOn) {
    GameObject& a = Box("A", nullptr, {0, 0, 100, 100});
    Recorder* r = Record(a, "A");
    Press({50, 50});
    MoveTo({54, 50});  // under the threshold: no event
    MoveTo({62, 50});  // 12 from the press: begin-drag, and a drag of this frame's 8
    MoveTo({62, 50});  // still: no drag event
    MoveTo({62, 55});
    Release();

    EXPECT_EQ(events, (Events{"A:Down", "A:InitDrag", "A:BeginDrag", "A:Drag", "A:Drag", "A:Up",
                              "A:Drop", "A:EndDrag"}));
    std::vector<Vec2> deltas, positions;
    for (std::size_t i = 0; i < r->seen.size(); ++i) {
        // The two lists can share an index only because a single recorder notes everything in this
        // test.
        if (events[i] == "A:Drag") {
            deltas.push_back(r->seen[i].delta);
            positions.push_back(r->seen[i].position);
        }
    }
    EXPECT_EQ(deltas, (std::vector<Vec2>{{8, 0}, {0, 5}}));
    EXPECT_EQ(positions, (std::vector<Vec2>{{62, 50}, {62, 55}}));
    // The flag is already set when BeginDrag is delivered.
    EXPECT_TRUE(r->Last("BeginDrag")->dragging);
}

// ---- click or drag: what a gesture becomes ----

struct Gesture {
    const char* name;
    Vec2 press;
    std::vector<Vec2> moves;  // one frame each, then the release
    Events expected;
    // Found by GoogleTest through the argument's type, so failures show the name instead of raw
    // bytes.
    friend void PrintTo(const Gesture& g, std::ostream* os) { *os << g.name; }
};

// The table's values come in through the second base class, because the fixture itself knows
// nothing of parameters.
class Gestures : public PointerFixture, public ::testing::WithParamInterface<Gesture> {};

// The list of moves may be empty, which makes the gesture a plain tap.
TEST_P(Gestures, BecomeClicksOrDrags) {
    // A handles everything; C and D only clicks.
    Record(Box("A", nullptr, {0, 0, 100, 100}), "A");
    Add<ClickOnly>(Box("C", nullptr, {200, 0, 100, 100}), "C");
    Add<ClickOnly>(Box("D", nullptr, {400, 0, 100, 100}), "D");
    const Gesture& g = GetParam();
    Press(g.press);
    for (Vec2 p : g.moves) MoveTo(p);
    Release();
    EXPECT_EQ(events, g.expected);
}

// The threshold is 10 pixels and has to be exceeded. From (50, 50) to (56, 58) is 6 and 8, a
// distance of exactly 10, and clicks; to (58, 57) is 8 and 7, about 10.6, and drags. Once a drag
// has begun, coming back to the press point does not restore the click. C has no drag handler, so
// movement does not matter to it: the click depends on the release being over the same click
// handler as the press.
const Gesture kGestures[] = {
    {"TapClicks", {50, 50}, {}, {"A:Down", "A:InitDrag", "A:Up", "A:Click"}},
    {"MovingExactlyTheThresholdStillClicks",
     {50, 50},
     {{56, 50}, {56, 58}},
     {"A:Down", "A:InitDrag", "A:Up", "A:Click"}},
    {"JustPastTheThresholdDragsInsteadOfClicking",
     {50, 50},
     {{58, 57}},
     {"A:Down", "A:InitDrag", "A:BeginDrag", "A:Drag", "A:Up", "A:Drop", "A:EndDrag"}},
    {"DraggingOutAndBackDoesNotClick",
     {50, 50},
     {{80, 50}, {50, 50}},
     {"A:Down", "A:InitDrag", "A:BeginDrag", "A:Drag", "A:Drag", "A:Up", "A:Drop", "A:EndDrag"}},
    {"WithoutADragHandlerMovementDoesNotStopAClick",
     {250, 50},
     {{290, 90}, {210, 10}},
     {"C:Click"}},
    {"ReleasedOverAnotherClickHandler", {250, 50}, {{450, 50}}, {}},
    {"ReleasedOverNothing", {250, 50}, {{250, 300}}, {}},
    {"BackOverThePressedHandlerClicks", {250, 50}, {{450, 50}, {250, 50}}, {"C:Click"}},
    {"PressedOnNothing", {150, 300}, {{50, 50}}, {}},
};

// The last argument names each test after its row, so names must be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(EventSystem, Gestures, ::testing::ValuesIn(kGestures),
                         [](const ::testing::TestParamInfo<Gesture>& info) {
                             return std::string(info.param.name);
                         });

// ---- the threshold follows the canvas scale ----

struct ThresholdCase {
    Vec2 screen;      // reference 1080x1920
    float threshold;  // canvas units
    float move;       // pixels
    bool drags;
    friend void PrintTo(const ThresholdCase& c, std::ostream* os) {
        *os << c.screen.x << "x" << c.screen.y << ", " << c.threshold << " units, moved " << c.move;
    }
};

class Threshold : public PointerFixture, public ::testing::WithParamInterface<ThresholdCase> {};

// The threshold is multiplied by the canvas scale: on a 540-wide screen the scale is 540 / 1080 =
// 0.5, so 10 units are 5 pixels, and a move of 4 clicks while 6 drags.
TEST_P(Threshold, IsInCanvasUnits) {
    const ThresholdCase& c = GetParam();
    GameObject& canvasNode = scene.CreateObject("Canvas");
    canvasNode.AddComponent<Canvas>()->SetScreenSize(c.screen);
    GameObject& tile = scene.CreateObject("Tile", &canvasNode);
    // Large enough that the pointer stays on the tile: at half scale it is still 200 pixels wide,
    // and the longest move at that scale is 11. A missing click is then due to the drag and not to
    // leaving the tile.
    tile.GetRectTransform()->Place({0, 0}, {400, 400}, {100, 100});
    tile.AddComponent<Graphic>();
    Record(tile, "T");
    system->SetDragThreshold(c.threshold);

    // The rectangle's world position is already in screen pixels, so its centre can be used as a
    // pointer position.
    Vec2 centre = tile.GetRectTransform()->WorldRect().Center();
    Press(centre);
    MoveTo(centre + Vec2(c.move, 0));
    Release();
    bool began = std::find(events.begin(), events.end(), "T:BeginDrag") != events.end();
    bool clicked = std::find(events.begin(), events.end(), "T:Click") != events.end();
    EXPECT_EQ(began, c.drags);
    // One of the two has to happen, but not both.
    EXPECT_EQ(clicked, !c.drags);
}

INSTANTIATE_TEST_SUITE_P(
    EventSystem, Threshold,
    ::testing::Values(
        // Half a pixel per unit: 10 units are 5 pixels.
        ThresholdCase{{540, 960}, 10, 4, false}, ThresholdCase{{540, 960}, 10, 6, true},
        // Two pixels per unit: 20 pixels.
        ThresholdCase{{2160, 3840}, 10, 15, false}, ThresholdCase{{2160, 3840}, 10, 21, true},
        // A threshold of 20 units at half scale: 10 pixels.
        ThresholdCase{{540, 960}, 20, 9, false}, ThresholdCase{{540, 960}, 20, 11, true}));

// Boxes made by the fixture are not under a canvas, so a unit counts as a pixel. No object at all
// gives the same answer.
TEST_F(DragAndDrop, ThresholdWithoutACanvasIsInPixels) {
    GameObject& a = Box("A", nullptr, {0, 0, 100, 100});
    EXPECT_FLOAT_EQ(system->DragThresholdPixels(&a), 10);
    EXPECT_FLOAT_EQ(system->DragThresholdPixels(nullptr), 10);
}

// ---- which object gets the event ----

// Grand holds Parent holds Child; only Child draws, so it is the hit.
struct Lookup {
    const char* name;
    // Attaches the handlers for one row before the tap, given the three nested objects.
    std::function<void(GameObject& grand, GameObject& parent, GameObject& child)> handlers;
    Events expected;  // for a tap on Child
    friend void PrintTo(const Lookup& c, std::ostream* os) { *os << c.name; }
};

class Lookups : public PointerFixture, public ::testing::WithParamInterface<Lookup> {};

// The three boxes cover the same area, so the outcome depends on the walk up the parents and not
// on where the tap lands.
TEST_P(Lookups, GoUpFromTheHit) {
    GameObject& grand = Box("Grand", nullptr, {0, 0, 100, 100}, false);
    GameObject& parent = Box("Parent", &grand, {0, 0, 100, 100}, false);
    GameObject& child = Box("Child", &parent, {0, 0, 100, 100});
    GetParam().handlers(grand, parent, child);
    Press({50, 50});
    Release();
    EXPECT_EQ(events, GetParam().expected);
}

// On a press the walk from the hit upwards looks first for a down handler and, if there is none,
// for a click handler. The drag target is found by a walk of its own. The first object with a
// suitable handler ends the walk, and its handlers then run in the order they were added.
const Lookup kLookups[] = {
    {"ParentHandlesForItsChildGraphic",
     [](GameObject&, GameObject& p, GameObject&) { Record(p, "P"); },
     {"P:Down", "P:InitDrag", "P:Up", "P:Click"}},
    {"NearestHandlerWins",
     [](GameObject& g, GameObject& p, GameObject&) {
         Record(g, "G");
         Record(p, "P");
     },
     {"P:Down", "P:InitDrag", "P:Up", "P:Click"}},
    {"EveryHandlerOnThatObjectGetsIt",
     [](GameObject&, GameObject& p, GameObject&) {
         Record(p, "P1");
         Record(p, "P2");
     },
     {"P1:Down", "P2:Down", "P1:InitDrag", "P2:InitDrag", "P1:Up", "P2:Up", "P1:Click",
      "P2:Click"}},
    {"ClickHandlerIsThePressTargetWhenNothingTakesDown",
     [](GameObject&, GameObject& p, GameObject&) { Add<ClickOnly>(p, "P"); },
     {"P:Click"}},
    {"DownHandlerBelowAClickHandlerTakesThePressAndTheClickIsLost",
     [](GameObject&, GameObject& p, GameObject& c) {
         // The press target is C, the first with a down handler. On release the walk for a click
         // handler reaches P, which is not the press target, so nobody is clicked.
         Add<DownOnly>(c, "C");
         Add<ClickOnly>(p, "P");
     },
     {"C:Down"}},
    {"DragTargetIsLookedUpOnItsOwn",
     [](GameObject& g, GameObject&, GameObject& c) {
         // C takes the press, but the search for a drag handler goes past it to G. G is not the
         // press target, so it gets neither Up nor Click.
         Add<DownOnly>(c, "C");
         Record(g, "G");
     },
     {"C:Down", "G:InitDrag"}},
    {"DisabledHandlerIsPassedOver",
     [](GameObject&, GameObject& p, GameObject& c) {
         // A disabled handler counts as absent, so the walk goes on to the parent instead of
         // ending at C.
         Record(c, "C")->SetEnabled(false);
         Record(p, "P");
     },
     {"P:Down", "P:InitDrag", "P:Up", "P:Click"}},
};

INSTANTIATE_TEST_SUITE_P(EventSystem, Lookups, ::testing::ValuesIn(kLookups),
                         [](const ::testing::TestParamInfo<Lookup>& info) {
                             return std::string(info.param.name);
                         });

using PressData = PointerFixture;

// The data tell the object that was hit from the one that handles it: the child is drawn and hit,
// its parent has the handler. The hovered list runs from the hit up to the root and includes the
// parent, which draws nothing.
TEST_F(PressData, NamesTheRawHitThePressTargetAndTheHoveredChain) {
    GameObject& grand = Box("Grand", nullptr, {0, 0, 100, 100});
    GameObject& parent = Box("Parent", &grand, {0, 0, 100, 100}, false);
    GameObject& child = Box("Child", &parent, {0, 0, 100, 100});
    Recorder* r = Record(parent, "P");
    Press({40, 30});
    const PointerEventData* down = r->Last("Down");
    ASSERT_NE(down, nullptr);
    EXPECT_EQ(down->rawPointerPress, &child);
    EXPECT_EQ(down->pointerCurrentRaycast, &child);
    EXPECT_EQ(down->pressPosition, Vec2(40, 30));
    ASSERT_EQ(down->hovered.size(), 3u);
    EXPECT_EQ(down->hovered[0], &child);
    EXPECT_EQ(down->hovered[1], &parent);
    EXPECT_EQ(down->hovered[2], &grand);
    // The system keeps these for as long as the pointer is held; a release clears them.
    EXPECT_EQ(system->Pointer().pointerPress, &parent);
    EXPECT_EQ(system->Pointer().pointerDrag, &parent);
}

// ---- hovering ----

using Hovering = PointerFixture;

// Entering and leaving apply to the hit and its parents. Going from Left to Right leaves Back
// alone, because it is a parent of both; Left is left on reaching the gap, and Right entered a
// frame later.
TEST_F(Hovering, EnterAndExitFollowThePointerAndHoveredIsTopFirst) {
    GameObject& back = Box("Back", nullptr, {0, 0, 300, 100});
    GameObject& left = Box("Left", &back, {0, 0, 100, 100});
    GameObject& right = Box("Right", &back, {200, 0, 100, 100});
    Add<Hover>(back, "Back");
    Add<Hover>(left, "Left");
    Add<Hover>(right, "Right");
    auto hovered = [&] {
        std::vector<std::string> names;
        // An entry can turn null when its object is destroyed, so it is checked before its name is
        // read.
        for (const auto& o : system->Pointer().hovered) names.push_back(o ? o->Name() : "<gone>");
        return names;
    };

    MoveTo({50, 50});
    EXPECT_EQ(events, (Events{"Left:Enter", "Back:Enter"}));
    EXPECT_EQ(hovered(), (std::vector<std::string>{"Left", "Back"}));
    EXPECT_EQ(system->Pointer().pointerEnter, &left);

    events.clear();
    MoveTo({150, 50});  // the gap: only Back
    MoveTo({250, 50});
    EXPECT_EQ(events, (Events{"Left:Exit", "Right:Enter"}));
    EXPECT_EQ(hovered(), (std::vector<std::string>{"Right", "Back"}));

    events.clear();
    MoveTo({250, 50});  // not moving sends nothing
    EXPECT_TRUE(events.empty());

    MoveTo({500, 50});
    EXPECT_EQ(events, (Events{"Right:Exit", "Back:Exit"}));
    EXPECT_TRUE(hovered().empty());
    EXPECT_FALSE(system->Pointer().pointerCurrentRaycast);
}

// What lies under the pointer is worked out again in every frame, so a popup appearing or
// vanishing counts even if the pointer does not move.
TEST_F(Hovering, ChangesUnderAStillPointerAreNoticed) {
    GameObject& back = Box("Back", nullptr, {0, 0, 100, 100});
    Add<Hover>(back, "Back");
    MoveTo({50, 50});
    events.clear();
    // A popup over everything: a root of its own, so Back is left.
    GameObject& popup = Box("Popup", nullptr, {0, 0, 100, 100});
    Add<Hover>(popup, "Popup");
    // Popup is not a child of Back, so Back drops out of the hovered chain and gets its Exit
    // before Popup gets Enter.
    Frame();
    EXPECT_EQ(events, (Events{"Back:Exit", "Popup:Enter"}));
    scene.Destroy(&popup);
    Frame();
    // Nothing for the destroyed popup.
    EXPECT_EQ(events, (Events{"Back:Exit", "Popup:Enter", "Back:Enter"}));
    ASSERT_EQ(system->Pointer().hovered.size(), 1u);
    EXPECT_EQ(system->Pointer().hovered[0], &back);
}

// ---- destroyed objects ----

using Destroyed = PointerFixture;

// A still exists in memory during this frame, yet must count as gone as soon as it is destroyed:
// no InitDrag, Up or Click. Under lies in the same place and could take them, but it did not
// receive the press and so gets nothing either.
TEST_F(Destroyed, AnObjectDestroyedByItsDownHandlerGetsNothingMoreThatFrame) {
    // Press and release fall within one frame, so nothing is freed between.
    Record(Box("Under", nullptr, {0, 0, 100, 100}), "U");
    GameObject& a = Box("A", nullptr, {0, 0, 100, 100});
    Record(a, "A")->on = [&](const char* what, PointerEventData&) {
        // Compared as a string, because comparing two char pointers would test addresses and not
        // text.
        if (std::string(what) == "Down") scene.Destroy(&a);
    };
    Input::SetPointerPosition({50, 50});
    Input::PressPointer();
    Input::ReleasePointer();
    Frame();
    // Nor does what lay under it become the drag target or the click.
    EXPECT_EQ(events, (Events{"A:Down"}));
}

// Drop comes before EndDrag, so a target may destroy the object it was given. The system has to
// look again before sending EndDrag, which here has no receiver left.
TEST_F(Destroyed, ADraggedObjectDestroyedByTheDropGetsNoEndDrag) {
    GameObject& a = Box("A", nullptr, {0, 0, 100, 100});
    GameObject& b = Box("B", nullptr, {200, 0, 100, 100});
    Record(a, "A");
    Record(b, "B")->on = [&](const char* what, PointerEventData&) {
        if (std::string(what) == "Drop") scene.Destroy(&a);
    };
    Press({50, 50});
    MoveTo({250, 50});
    Release();
    EXPECT_EQ(events, (Events{"A:Down", "A:InitDrag", "A:BeginDrag", "A:Drag", "A:Up", "B:Drop"}));
}

// Two handlers on one object; the first one's pointer-down does something
// to the second or to the object, within a one-frame tap.
struct SameObject {
    const char* name;
    // Run from inside the first handler's Down, before the second handler has had its turn.
    std::function<void(Scene&, GameObject&, Recorder& second)> onDown;
    Events expected;
    friend void PrintTo(const SameObject& c, std::ostream* os) { *os << c.name; }
};

class SameObjectCases : public PointerFixture, public ::testing::WithParamInterface<SameObject> {};

// The handlers of an object are checked one by one just before they are called. A change made by
// A1 during Down therefore already applies to A2 for that same Down.
TEST_P(SameObjectCases, LaterHandlersSeeTheChange) {
    GameObject& a = Box("A", nullptr, {0, 0, 100, 100});
    Recorder* first = Record(a, "A1");
    Recorder* second = Record(a, "A2");
    first->on = [&](const char* what, PointerEventData&) {
        if (std::string(what) == "Down") GetParam().onDown(scene, a, *second);
    };
    Input::SetPointerPosition({50, 50});
    Input::PressPointer();
    Input::ReleasePointer();
    Frame();
    EXPECT_EQ(events, GetParam().expected);
}

// Destroying or disabling A2 silences it alone, and A1 goes on to its click. Hiding the object
// takes both out at once, so even A1 hears nothing after its own Down.
const SameObject kSameObject[] = {
    {"DestroyingTheOther",
     [](Scene& s, GameObject&, Recorder& r) { s.Destroy(&r); },
     {"A1:Down", "A1:InitDrag", "A1:Up", "A1:Click"}},
    {"DisablingTheOther",
     [](Scene&, GameObject&, Recorder& r) { r.SetEnabled(false); },
     {"A1:Down", "A1:InitDrag", "A1:Up", "A1:Click"}},
    {"HidingTheObject", [](Scene&, GameObject& o, Recorder&) { o.SetActive(false); }, {"A1:Down"}},
};

INSTANTIATE_TEST_SUITE_P(EventSystem, SameObjectCases, ::testing::ValuesIn(kSameObject),
                         [](const ::testing::TestParamInfo<SameObject>& info) {
                             return std::string(info.param.name);
                         });

// Up is delivered before Drop, so the hit found for this release can be out of date by the time of
// the drop. With Glass gone, B itself is what lies there and receives the drop.
TEST_F(Destroyed, WhenTheTopHitGoesTheDropFindsWhatLayUnderIt) {
    GameObject& a = Box("A", nullptr, {0, 0, 100, 100});
    GameObject& b = Box("B", nullptr, {200, 0, 100, 100});
    GameObject& glass = Box("Glass", &b, {0, 0, 100, 100});  // over B, handles nothing
    Record(b, "B");
    Record(a, "A")->on = [&](const char* what, PointerEventData&) {
        if (std::string(what) == "Up") scene.Destroy(&glass);
    };
    Press({50, 50});
    MoveTo({250, 50});
    // Makes sure the setup is as meant: Glass is the hit before it is destroyed, not B.
    ASSERT_EQ(system->Pointer().pointerCurrentRaycast, &glass);
    Release();
    EXPECT_EQ(events, (Events{"A:Down", "A:InitDrag", "A:BeginDrag", "A:Drag", "A:Up", "B:Drop",
                              "A:EndDrag"}));
}

// The drag was under way, but with its target gone the next move sends no Drag, and the release
// sends neither Up, Drop nor EndDrag.
TEST_F(Destroyed, ATargetDestroyedBetweenFramesIsForgotten) {
    GameObject& a = Box("A", nullptr, {0, 0, 100, 100});
    Record(a, "A");
    Press({50, 50});
    MoveTo({80, 50});
    scene.Destroy(&a);
    MoveTo({120, 50});
    Release();
    EXPECT_EQ(events, (Events{"A:Down", "A:InitDrag", "A:BeginDrag", "A:Drag"}));
}

// ---- frames, clicks, wheel ----

using Frames = PointerFixture;

// Queued actions are played in order, not reduced to the button's last state. A release followed
// by a press in one frame finishes the first click, starts a second press and leaves the pointer
// held.
TEST_F(Frames, PressAndReleaseWithinOneFrameClickAndSoDoesReleaseThenPress) {
    Record(Box("A", nullptr, {0, 0, 100, 100}), "A");
    Input::SetPointerPosition({50, 50});
    Input::PressPointer();
    Input::ReleasePointer();
    Frame();
    EXPECT_EQ(events, (Events{"A:Down", "A:InitDrag", "A:Up", "A:Click"}));

    events.clear();
    Press({50, 50});
    Input::ReleasePointer();
    Input::PressPointer();
    Frame();
    EXPECT_EQ(events, (Events{"A:Down", "A:InitDrag", "A:Up", "A:Click", "A:Down", "A:InitDrag"}));
    EXPECT_TRUE(system->IsPressing());
}

// A slow frame can hold a whole flick: it is judged where it went down and
// where it came up, not where the pointer is at the frame's end.
TEST_F(Frames, AFlickWithinOneFrameIsADragFromWhereItWentDown) {
    GameObject& a = Box("A", nullptr, {0, 0, 100, 100});
    Record(a, "A");
    Recorder* b = Record(Box("B", nullptr, {200, 0, 100, 100}), "B");
    Input::SetPointerPosition({50, 50});
    Input::PressPointer();
    Input::SetPointerPosition({150, 50});
    Input::SetPointerPosition({250, 50});
    Input::ReleasePointer();
    Input::SetPointerPosition({400, 50});  // and on, after the release
    Frame();
    EXPECT_EQ(events, (Events{"A:Down", "A:InitDrag", "A:BeginDrag", "A:Drag", "A:Up", "B:Drop",
                              "A:EndDrag"}));
    const PointerEventData* drop = b->Last("Drop");
    ASSERT_NE(drop, nullptr);
    EXPECT_EQ(drop->pressPosition, Vec2(50, 50));
    EXPECT_EQ(drop->position, Vec2(250, 50));
    EXPECT_FALSE(system->IsPressing());

    // Down and away, still held: the drag has begun from the press.
    events.clear();
    Input::SetPointerPosition({50, 50});
    Input::PressPointer();
    Input::SetPointerPosition({250, 50});
    Frame();
    // No Up, Drop or EndDrag yet, because the button is still down at the end of the frame.
    EXPECT_EQ(events, (Events{"A:Down", "A:InitDrag", "A:BeginDrag", "A:Drag"}));
    EXPECT_TRUE(system->IsPressing());
}

// The count rises when the same target is clicked again soon after. Clicking B starts again at 1,
// although it follows quickly on A's clicks.
TEST_F(Frames, QuickSecondClickOnTheSameTargetCountsTwo) {
    Recorder* a = Record(Box("A", nullptr, {0, 0, 100, 100}), "A");
    Recorder* b = Record(Box("B", nullptr, {200, 0, 100, 100}), "B");
    auto tap = [&](Vec2 p) {
        Press(p);
        Release();
    };
    tap({50, 50});
    EXPECT_EQ(a->Last("Click")->clickCount, 1);
    tap({50, 50});
    EXPECT_EQ(a->Last("Click")->clickCount, 2);
    tap({250, 50});
    EXPECT_EQ(b->Last("Click")->clickCount, 1);
    for (int i = 0; i < 60; ++i) Frame();  // a second later
    tap({250, 50});
    // The click before this one was also on B, so it is the wait alone that starts the count
    // again.
    EXPECT_EQ(b->Last("Click")->clickCount, 1);
}

// The wheel is looked up like a press, from the hit upwards: Item is drawn and hit, and its parent
// has the handler. The list itself draws nothing, so over its empty part there is no hit to start
// from and the scroll goes nowhere.
TEST_F(Frames, WheelGoesToTheFirstScrollHandlerUpFromTheHit) {
    GameObject& list = Box("List", nullptr, {0, 0, 100, 300}, false);
    Box("Item", &list, {0, 0, 100, 50});
    Wheel* wheel = list.AddComponent<Wheel>();
    MoveTo({50, 25});
    EXPECT_TRUE(wheel->deltas.empty());
    Input::AddScroll({0, -3});
    Frame();
    // A second frame without new input shows that a scroll is delivered once and not repeated.
    Frame();
    EXPECT_EQ(wheel->deltas, (std::vector<Vec2>{{0, -3}}));
    MoveTo({50, 200});  // over the list's empty part: nothing drawn there
    Input::AddScroll({0, 1});
    Frame();
    EXPECT_EQ(wheel->deltas.size(), 1u);
}

// ---- the system itself ----

using Lifecycle = PointerFixture;

// Input made while the system is disabled is lost and not saved up: after enabling, the list holds
// just the events of the new tap.
TEST_F(Lifecycle, DisabledOrDestroyedSystemDeliversNothing) {
    Record(Box("A", nullptr, {0, 0, 100, 100}), "A");
    EXPECT_EQ(EventSystem::Current(), system);
    system->SetEnabled(false);
    Press({50, 50});
    Release();
    EXPECT_TRUE(events.empty());

    system->SetEnabled(true);
    Press({50, 50});
    Release();
    EXPECT_EQ(events, (Events{"A:Down", "A:InitDrag", "A:Up", "A:Click"}));

    events.clear();
    scene.Destroy(&system->GetGameObject());
    // Destroying takes effect at once here; no frame has run in between.
    EXPECT_EQ(EventSystem::Current(), nullptr);
    Press({50, 50});
    Release();
    EXPECT_TRUE(events.empty());
}

// Disabling drops the press and drag without telling A, so there is no EndDrag. The pointer is
// still held when the system comes back, yet the rest of that gesture must not be taken for a new
// press or drag.
TEST_F(Lifecycle, DisablingMidDragForgetsTheDrag) {
    Record(Box("A", nullptr, {0, 0, 100, 100}), "A");
    Press({50, 50});
    MoveTo({80, 50});
    system->SetEnabled(false);
    system->SetEnabled(true);
    MoveTo({90, 50});
    Release();
    EXPECT_EQ(events, (Events{"A:Down", "A:InitDrag", "A:BeginDrag", "A:Drag"}));
}

// The new system finds the pointer already down but has not seen it go down, so it does not know
// what was pressed. It waits for the release, and the next press works as usual.
TEST_F(Lifecycle, APressHeldBeforeTheSystemExistedIsIgnoredUntilReleased) {
    Record(Box("A", nullptr, {0, 0, 100, 100}), "A");
    scene.Destroy(&system->GetGameObject());
    Press({50, 50});
    // The fixture's pointer is replaced as well, since the object it referred to has been
    // destroyed.
    system = scene.CreateObject("EventSystem2", nullptr, true).AddComponent<EventSystem>();
    MoveTo({90, 50});
    Release();
    EXPECT_TRUE(events.empty());
    Press({50, 50});
    Release();
    EXPECT_EQ(events, (Events{"A:Down", "A:InitDrag", "A:Up", "A:Click"}));
}

}  // namespace
