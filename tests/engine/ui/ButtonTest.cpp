/*
 * Builds a small scene tree and drives a button in it through its pointer handlers, checking who
 * is called, when a click counts and what tint the target image gets. The handlers are called
 * directly, so no input system, hit test or pointer routing takes part. Listeners leave their
 * traces in a shared list or a local counter, which the tests compare with the expected order.
 * State held in groups higher up the tree may need a scene frame before the tint shows it, while
 * changes made on the button itself are expected at once.
 */
#include "engine/ui/Button.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/scene/Canvas.h"
#include "engine/scene/Scene.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"

using namespace Engine;

namespace {

// Canvas / Panel / Send: the send control of the reply, inside a panel that
// may fade out.
class ButtonTest : public testing::Test {
protected:
    void SetUp() override {
        // The step is static state shared by the whole test program, so TearDown sets it back to 0
        // for the tests that follow.
        Time::SetFixedStep(1.0f / 60.0f);
        Time::Reset();
        Build();
    }
    // Kept apart from SetUp so that a test can destroy the canvas and build the tree again. Each
    // call overwrites all the node and component pointers, so a copy taken earlier still points
    // into the old tree.
    void Build() {
        _canvas = &_scene.CreateObject("Canvas");
        _canvas->AddComponent<Canvas>();
        _panel = &_scene.CreateObject("Panel", _canvas);
        _node = &_scene.CreateObject("Send", _panel);
        _image = _node->AddComponent<Image>();
        _button = _node->AddComponent<Button>();
    }
    void TearDown() override { Time::SetFixedStep(0); }

    // Sends a bare click with default event data. No press or release comes before it, so what it
    // shows does not depend on the pressed state.
    void Click() {
        PointerEventData data;
        _button->OnPointerClick(data);
    }

    Scene _scene;
    GameObject* _canvas = nullptr;
    GameObject* _panel = nullptr;
    GameObject* _node = nullptr;
    Image* _image = nullptr;
    Button* _button = nullptr;
    // Filled by the listeners in the order they run, so comparing it checks both who was called
    // and in which order.
    std::vector<std::string> _calls;
};

TEST_F(ButtonTest, ListenersAreAddedAndRemovedOneByOneOrAll) {
    // The handles of a and b are kept for removal by handle. The one for c is dropped, so that
    // listener goes when all are removed.
    const ButtonListener a = _button->AddListener([&] { _calls.push_back("a"); });
    const ButtonListener b = _button->AddListener([&] { _calls.push_back("b"); });
    _button->AddListener([&] { _calls.push_back("c"); });
    EXPECT_EQ(_button->ListenerCount(), 3u);
    Click();
    EXPECT_EQ(_calls, (std::vector<std::string>{"a", "b", "c"}));

    EXPECT_TRUE(_button->RemoveListener(b));
    EXPECT_FALSE(_button->RemoveListener(b));  // already gone
    // 0 is refused just like a used handle, so a ButtonListener that starts at 0 names no listener
    // here.
    EXPECT_FALSE(_button->RemoveListener(0));
    EXPECT_EQ(_button->ListenerCount(), 2u);
    _calls.clear();
    Click();
    EXPECT_EQ(_calls, (std::vector<std::string>{"a", "c"}));

    _button->RemoveAllListeners();
    EXPECT_EQ(_button->ListenerCount(), 0u);
    // Removing all listeners also ends the handles given out before, so a late removal reports
    // false instead of hitting something else.
    EXPECT_FALSE(_button->RemoveListener(a));
    _calls.clear();
    Click();
    EXPECT_TRUE(_calls.empty());
}

// A screen binding a button it does not own: once the screen is destroyed
// its binding is gone, and a click reaches only the others.
TEST_F(ButtonTest, ABindingGoesWithItsOwner) {
    GameObject& screen = _scene.CreateObject("Screen", _canvas);
    Image* owner = screen.AddComponent<Image>();
    // The first argument is the component the binding lives with: here one on another node, below
    // the button's own image.
    _button->AddListener(*owner, [&] { _calls.push_back("screen"); });
    _button->AddListener(*_image, [&] { _calls.push_back("own"); });
    EXPECT_EQ(_button->ListenerCount(), 2u);
    _scene.Destroy(&screen);
    // The count drops at Destroy, before the frame that frees the object. The first click falls
    // into that gap and must already skip the screen, the second comes after the memory is gone.
    EXPECT_EQ(_button->ListenerCount(), 1u);
    Click();
    _scene.Frame(0);  // frees the screen
    Click();
    EXPECT_EQ(_calls, (std::vector<std::string>{"own", "own"}));
}

TEST_F(ButtonTest, ListenerMayRemoveItselfDuringTheClick) {
    // Declared before the listener is added because the lambda captures it by reference and reads
    // the handle at click time. A copy would still hold 0 and remove nothing.
    ButtonListener once = 0;
    once = _button->AddListener([&] {
        _calls.push_back("once");
        _button->RemoveListener(once);
    });
    _button->AddListener([&] { _calls.push_back("always"); });
    // The first click must still reach the second listener although the first one leaves the list
    // while it is being run.
    Click();
    Click();
    EXPECT_EQ(_calls, (std::vector<std::string>{"once", "always", "always"}));
    EXPECT_EQ(_button->ListenerCount(), 1u);
}

TEST_F(ButtonTest, ClicksReachTheListenersOnlyWhenInteractable) {
    struct Case {
        const char* what;
        std::function<void()> setUp;
        // Serves as the expected value twice: for IsInteractable and for whether the click is
        // counted.
        bool invoked;
    };
    // The lambdas capture this and read the node pointers when they run, so each acts on the tree
    // built for its own row, not on the one that stood when the table was made.
    const std::vector<Case> cases = {
        {"plain", [] {}, true},
        {"not interactable", [this] { _button->SetInteractable(false); }, false},
        {"parent group not interactable",
         [this] { _panel->AddComponent<CanvasGroup>()->SetInteractable(false); }, false},
        {"group above the parent not interactable",
         [this] { _panel->Parent()->AddComponent<CanvasGroup>()->SetInteractable(false); }, false},
        {"parent group only faded", [this] { _panel->AddComponent<CanvasGroup>()->SetAlpha(0); },
         true},
        {"parent group disabled",
         [this] {
             auto* group = _panel->AddComponent<CanvasGroup>();
             group->SetInteractable(false);
             // Disabling the group takes away its say, although its interactable flag is still
             // false.
             group->SetEnabled(false);
         },
         true},
        {"own group ignores a non-interactable parent",
         [this] {
             _panel->AddComponent<CanvasGroup>()->SetInteractable(false);
             // The panel's group still blocks, but the group on the button's own node cuts the
             // chain there, so the block does not come down.
             _node->AddComponent<CanvasGroup>()->SetIgnoreParentGroups(true);
         },
         true},
        {"button component disabled", [this] { _button->SetEnabled(false); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh tree per case.
        _scene.Destroy(_canvas);
        // Groups added by one row would otherwise stay on the panel or canvas and block the rows
        // after it.
        Build();
        int clicks = 0;
        _button->AddListener([&] { ++clicks; });
        c.setUp();
        EXPECT_EQ(_button->IsInteractable(), c.invoked);
        Click();
        EXPECT_EQ(clicks, c.invoked ? 1 : 0);
    }
}

TEST_F(ButtonTest, TintShowsPressedAndDisabledWithoutTouchingTheColour) {
    ButtonColors colors;
    colors.normal = Color::White();
    colors.highlighted = {0.9f, 0.9f, 0.9f, 1};
    colors.pressed = {0.5f, 0.5f, 0.5f, 1};
    // Same RGB as the pressed colour; the alpha alone tells the two states apart in the checks
    // below.
    colors.disabled = {0.5f, 0.5f, 0.5f, 0.25f};
    _button->SetColors(colors);
    _image->SetColor({1, 0, 0, 1});
    PointerEventData data;

    EXPECT_EQ(_button->TargetGraphic(), _image);  // the node's own graphic
    EXPECT_EQ(_image->Tint(), colors.normal);
    // A touch presses with no hover before it.
    _button->OnPointerDown(data);
    EXPECT_TRUE(_button->IsPressed());
    _button->OnPointerUp(data);
    _button->OnPointerExit(data);
    EXPECT_EQ(_image->Tint(), colors.normal);

    _button->OnPointerEnter(data);
    EXPECT_EQ(_image->Tint(), colors.highlighted);
    _button->OnPointerDown(data);
    EXPECT_TRUE(_button->IsPressed());
    EXPECT_EQ(_image->Tint(), colors.pressed);
    // The tint multiplies the image colour: red (1, 0, 0, 1) times (0.5, 0.5, 0.5, 1) gives (0.5,
    // 0, 0, 1).
    EXPECT_EQ(_image->EffectiveColor(), Color(0.5f, 0, 0, 1));
    _button->OnPointerExit(data);  // dragged off while held
    EXPECT_FALSE(_button->IsPressed());
    EXPECT_EQ(_image->Tint(), colors.normal);
    _button->OnPointerEnter(data);
    // No second press was sent. The button remembers the one that began on it, so coming back
    // while held shows pressed again.
    EXPECT_EQ(_image->Tint(), colors.pressed);
    _button->OnPointerUp(data);
    // Released with the pointer still over the button, so it falls back to highlighted and not to
    // normal.
    EXPECT_EQ(_image->Tint(), colors.highlighted);
    _button->OnPointerExit(data);

    _button->SetInteractable(false);
    EXPECT_EQ(_image->Tint(), colors.disabled);
    _button->OnPointerDown(data);  // a disabled button does not press
    EXPECT_FALSE(_button->IsPressed());
    _button->SetInteractable(true);
    EXPECT_EQ(_image->Tint(), colors.normal);

    // A group switched off above is seen on the next frame.
    auto* group = _panel->AddComponent<CanvasGroup>();
    group->SetInteractable(false);
    _scene.Frame(0);
    EXPECT_EQ(_image->Tint(), colors.disabled);
    group->SetInteractable(true);
    _scene.Frame(0);
    EXPECT_EQ(_image->Tint(), colors.normal);
    EXPECT_EQ(_image->GetColor(), Color(1, 0, 0, 1));  // never written
}

TEST_F(ButtonTest, TintLeavesTheOldTargetAndTheDisabledButton) {
    // The icon sits on a child node: the target graphic need not be on the button's own node.
    GameObject& other = _scene.CreateObject("Label", _node);
    Image* icon = other.AddComponent<Image>();
    _button->SetInteractable(false);
    EXPECT_NE(_image->Tint(), Color::White());

    // Moving the target resets the old graphic to white and gives the new one the tint of the
    // current state, with no frame in between.
    _button->SetTargetGraphic(icon);
    EXPECT_EQ(_image->Tint(), Color::White());
    EXPECT_EQ(icon->Tint(), _button->Colors().disabled);

    // Disabling the component differs from being not interactable: the tint is withdrawn
    // altogether. Enabling it brings back the disabled colour, since the interactable flag was
    // false all along.
    _button->SetEnabled(false);
    EXPECT_EQ(icon->Tint(), Color::White());
    _button->SetEnabled(true);
    EXPECT_EQ(icon->Tint(), _button->Colors().disabled);

    _button->SetTransition(ButtonTransition::None);
    EXPECT_EQ(icon->Tint(), Color::White());
}

}  // namespace
