// A long chat laid out step by step (a bubble posted, an old bubble's text
// grown, a bubble shown again, rows put in and taken out of the middle, the
// window narrowed, scrolled, the read marks ticked) must come
// out exactly as a layout of the whole chat from scratch would: every rect
// the same, every pixel the same.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/backend/sdl/FontLibrary.h"
#include "engine/backend/sdl/Offscreen.h"
#include "engine/backend/sdl/TtfFont.h"
#include "engine/core/Time.h"
#include "engine/scene/Canvas.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/LayoutSystem.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/storage/AssetStore.h"
#include "engine/ui/Text.h"
#include "src/app/ChatPrefabs.h"
#include "src/messenger/Message.h"
#include "src/messenger/MessagerController.h"

using namespace Engine;

namespace {

constexpr int kWidth = 270, kHeight = 480;
constexpr float kStep = 1.0f / 60;

struct NodeRect {
    std::string path;
    Rect rect;
};

void CollectRects(const GameObject& node, const std::string& path, std::vector<NodeRect>& out) {
    if (!node.ActiveInHierarchy()) return;
    // Where it is on the screen, not only its size: a row left in the wrong
    // place off screen shows in no pixel.
    if (const RectTransform* rt = node.GetRectTransform()) out.push_back({path, rt->WorldRect()});
    for (int i = 0; i < node.ChildCount(); ++i) {
        const GameObject& child = *node.Child(i);
        CollectRects(child, path + "/" + std::to_string(i) + ":" + child.Name(), out);
    }
}

class ChatLayoutTest : public testing::Test {
protected:
    void SetUp() override {
        AssetStore::Shared().SetAssetRoot("assets");
        std::string error;
        ASSERT_TRUE(FontLibrary::EnsureShared(error)) << error;
        Time::Reset();
        Time::SetFixedStep(kStep);
        scene = std::make_unique<Scene>();
        scene->BeginBuild();
        canvas = &scene->CreateObject("Canvas");
        canvas->AddComponent<Canvas>()->SetScreenSize({kWidth, kHeight});
        GameObject& screen = scene->CreateObject("Gameplay", canvas);
        screen.GetRectTransform()->Stretch();
        chat = &App::BuildChat(screen, 0, 0);
        scene->EndBuild();
        SetScreenSize(*scene, kWidth, kHeight);
        content = chat->_transform.Get();
        ASSERT_NE(content, nullptr);
        target = std::make_unique<OffscreenTarget>(kWidth, kHeight);
        ASSERT_TRUE(target->Ok()) << target->Error();
    }
    void TearDown() override { Time::SetFixedStep(0); }

    Message* Post(int i) {
        static const std::u16string texts[] = {
            u"Hi!", u"Are you coming to the party on Saturday evening?",
            u"Maybe, it depends on the weather and on whether my bike is fixed by then", u"Ok",
            u"Bring the cake please, the big one with the strawberries on top"};
        const bool mine = i % 2 == 1;
        Message* m = (mine ? chat->_replyTemplate : chat->_answerTemplate)
                         .Instantiate(&content->GetGameObject());
        m->SetUp(texts[i % 5], nullptr, nullptr,
                 i % 3 == 0 ? AssetStore::Shared().GetSprite("emoji:👩") : nullptr);
        return m;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) scene->Frame(kStep);
    }
    std::vector<NodeRect> Rects() {
        std::vector<NodeRect> out;
        CollectRects(*canvas, "Canvas", out);
        return out;
    }
    std::vector<Rgba8> Pixels() {
        target->Render(*scene);
        std::vector<Rgba8> out;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) out.push_back(target->Pixel(x, y));
        return out;
    }
    // The layout as it stands, then the whole chat laid out from scratch:
    // the two must agree node by node and pixel by pixel.
    void ExpectSameAsFullLayout(const char* step, bool draw = true) {
        SCOPED_TRACE(step);
        const std::vector<NodeRect> rects = Rects();
        const std::vector<Rgba8> pixels = draw ? Pixels() : std::vector<Rgba8>();
        scene->Layout().RebuildAll(*canvas->GetRectTransform());
        const std::vector<NodeRect> full = Rects();
        ASSERT_EQ(rects.size(), full.size());
        int wrong = 0;
        for (std::size_t i = 0; i < rects.size() && wrong < 5; ++i) {
            const Rect a = rects[i].rect, b = full[i].rect;
            if (a.x != b.x || a.y != b.y || a.width != b.width || a.height != b.height) {
                ++wrong;
                ADD_FAILURE() << rects[i].path << ": laid out at " << a.x << "," << a.y << " "
                              << a.width << "x" << a.height << ", from scratch " << b.x << ","
                              << b.y << " " << b.width << "x" << b.height;
            }
        }
        if (draw) {
            EXPECT_TRUE(Pixels() == pixels);
        }
    }

    std::unique_ptr<Scene> scene;
    GameObject* canvas = nullptr;
    MessagerController* chat = nullptr;
    RectTransform* content = nullptr;
    std::unique_ptr<OffscreenTarget> target;
};

TEST_F(ChatLayoutTest, StepByStepLayoutMatchesTheWholeChatLaidOutAgain) {
    std::vector<Message*> bubbles;
    for (int i = 0; i < 120; ++i) bubbles.push_back(Post(i));
    chat->FixLayout();
    Frames(2);
    ExpectSameAsFullLayout("built");

    // Laid out only where it changed, and the chat follows to the bottom.
    const auto rebuilds = scene->Layout().RebuildCount();
    Post(120);
    chat->FixLayout();
    Frames(1);
    EXPECT_GT(scene->Layout().RebuildCount(), rebuilds);
    ExpectSameAsFullLayout("posted");

    // An old row grows: the rows below it move, the chat gets taller.
    const float tall = content->GetRect().height;
    bubbles[3]->_text->SetText(
        u"Ok, and one more thing\nthat needs\nseveral lines\nto be said\nproperly");
    Frames(1);
    EXPECT_GT(content->GetRect().height, tall);
    ExpectSameAsFullLayout("grown");

    // Hidden, changed while away, shown again.
    bubbles[10]->GetGameObject().SetActive(false);
    Frames(1);
    bubbles[10]->_text->SetText(u"Changed while nobody looked, and long enough to wrap");
    bubbles[10]->GetGameObject().SetActive(true);
    Frames(1);
    ExpectSameAsFullLayout("shown again");

    // A row put in the middle moves the rows below it; one taken out of the
    // middle moves them back up.
    Message* inserted = Post(7);
    inserted->GetGameObject().SetSiblingIndex(40);
    chat->FixLayout();
    Frames(1);
    ExpectSameAsFullLayout("inserted in the middle");
    scene->Destroy(&bubbles[20]->GetGameObject());
    Frames(1);
    ExpectSameAsFullLayout("removed from the middle");
    // A middle row made shorter: the rows below it move up.
    bubbles[60]->_text->SetText(u"Ok");
    Frames(1);
    ExpectSameAsFullLayout("shrunk");

    // A narrower window: every row is resized, none of them marked.
    SetScreenSize(*scene, kWidth * 3 / 4, kHeight);
    Frames(1);
    ExpectSameAsFullLayout("narrower", false);
    SetScreenSize(*scene, kWidth, kHeight);
    Frames(1);
    ExpectSameAsFullLayout("wide again");

    // Scrolled halfway up, then the read marks turn.
    Vec2 p = content->AnchoredPosition();
    p.y /= 2;
    content->SetAnchoredPosition(p);
    Frames(1);
    ExpectSameAsFullLayout("scrolled");
    // The marks turn to a picture not drawn yet, so of no known size: the
    // mark's own fixed size holds, nothing moves and nothing is laid out.
    const int tick = static_cast<int>((App::kSeenTime + 0.2f) / kStep);
    const auto beforeFirstTick = scene->Layout().RebuildCount();
    Frames(tick);
    EXPECT_EQ(scene->Layout().RebuildCount(), beforeFirstTick);
    ExpectSameAsFullLayout("ticked");

    // Once the read mark's picture is loaded, a mark that turns is a sprite
    // of the same size: nothing moves and nothing is laid out.
    Post(121);
    chat->FixLayout();
    Frames(2);
    const auto beforeTick = scene->Layout().RebuildCount();
    Frames(tick);
    EXPECT_EQ(scene->Layout().RebuildCount(), beforeTick);
    ExpectSameAsFullLayout("ticked again");
}

// Changes near the end of a long chat, where a post lays out only the new
// rows and the rows after the first change, and changes that reach the
// rows without asking for a layout.
TEST_F(ChatLayoutTest, ChangesNearTheEndAndOffTheRecordComeOutAsAWholeLayout) {
    std::vector<Message*> bubbles;
    for (int i = 0; i < 80; ++i) bubbles.push_back(Post(i));
    chat->FixLayout();
    Frames(2);
    ExpectSameAsFullLayout("built");

    // Several posts, each laid out on top of the last one's layout.
    for (int i = 0; i < 3; ++i) {
        bubbles.push_back(Post(80 + i));
        chat->FixLayout();
        Frames(1);
    }
    ExpectSameAsFullLayout("posted three times");

    // The row before the last grows, then shrinks back while a row is posted.
    const std::size_t last = bubbles.size() - 1;
    bubbles[last - 1]->_text->SetText(u"Grown\nover\nseveral\nlines");
    Frames(1);
    ExpectSameAsFullLayout("the row before the last grown");
    bubbles[last - 1]->_text->SetText(u"Ok");
    bubbles.push_back(Post(83));
    chat->FixLayout();
    Frames(1);
    ExpectSameAsFullLayout("shrunk back while posting");

    // The last row taken out and another posted in the same frame; then a
    // row out of the middle and one more posted.
    scene->Destroy(&bubbles.back()->GetGameObject());
    bubbles.pop_back();
    bubbles.push_back(Post(84));
    chat->FixLayout();
    Frames(1);
    ExpectSameAsFullLayout("removed then posted");
    scene->Destroy(&bubbles[30]->GetGameObject());
    bubbles.erase(bubbles.begin() + 30);
    bubbles.push_back(Post(85));
    chat->FixLayout();
    Frames(1);
    ExpectSameAsFullLayout("removed from the middle then posted");

    // A row hidden while another is posted; changed and shown again with
    // the next post, then the one after it hidden for good.
    Message* hidden = bubbles[bubbles.size() - 3];
    hidden->GetGameObject().SetActive(false);
    bubbles.push_back(Post(86));
    chat->FixLayout();
    Frames(1);
    ExpectSameAsFullLayout("hidden while posting");
    hidden->_text->SetText(u"Back again, with more to say than before it went away");
    hidden->GetGameObject().SetActive(true);
    bubbles.push_back(Post(87));
    chat->FixLayout();
    Frames(1);
    bubbles[bubbles.size() - 2]->GetGameObject().SetActive(false);
    Frames(1);
    ExpectSameAsFullLayout("shown again and the next one hidden");

    // The typing marks, as the chat shows them: moved to the end and shown,
    // hidden, an answer posted after them (the avatar leaving the row
    // before), then moved from there to the end again.
    GameObject* typing = chat->_typing.Get();
    ASSERT_NE(typing, nullptr);
    auto showTyping = [typing](bool shown) {
        if (shown) typing->GetTransform().SetAsLastSibling();
        typing->SetActive(shown);
    };
    showTyping(true);
    chat->FixLayout();
    Frames(1);
    ExpectSameAsFullLayout("typing shown");
    showTyping(false);
    Message* previous = Post(88);
    Post(90);
    ASSERT_NE(previous->_avatar.Get(), nullptr);
    previous->_avatar->SetEnabled(false);
    chat->FixLayout();
    Frames(1);
    showTyping(true);
    chat->FixLayout();
    Frames(1);
    ExpectSameAsFullLayout("typing shown again after an answer");
    showTyping(false);

    // A row put just before the last one.
    Message* before = Post(4);
    before->GetGameObject().SetSiblingIndex(content->GetGameObject().ChildCount() - 2);
    chat->FixLayout();
    Frames(1);
    ExpectSameAsFullLayout("put before the last");

    // A row moved by hand asks for no layout; the next layout of the chat
    // puts it back in its place.
    RectTransform* moved = bubbles[40]->GetRectTransform();
    moved->SetAnchoredPosition(moved->AnchoredPosition() + Vec2(30, -12));
    Post(91);
    chat->FixLayout();
    Frames(1);
    ExpectSameAsFullLayout("moved by hand, then posted");
}

// A second renderer (a screenshot of a running game, say) uses the fonts
// already set: the rows of a long chat are not laid out again on the next
// post.
TEST_F(ChatLayoutTest, ASecondRendererLeavesTheRowsLaidOut) {
    Message* oldest = Post(0);
    for (int i = 1; i < 60; ++i) Post(i);
    chat->FixLayout();
    Frames(1);
    const Text& first = *oldest->_text;
    const int builds = first.LayoutBuildCount();
    OffscreenTarget second(kWidth, kHeight);
    ASSERT_TRUE(second.Ok()) << second.Error();
    Post(60);
    chat->FixLayout();
    Frames(1);
    second.Render(*scene);
    EXPECT_EQ(first.LayoutBuildCount(), builds);
}

// The contact's lines and the player's reply are measured when they are
// asked for, seconds before their bubbles: the frames that post and draw
// them find every advance and kerning pair in the fonts' caches.
TEST_F(ChatLayoutTest, ALineIsMeasuredWhenAskedForSoItsBubbleAsksTheFontsNothing) {
    // The typing indicators and an ordinary line once, as any chat has.
    chat->SendReply(u"Hello", nullptr);
    chat->SendAnswer({u"Hi"});
    Frames(300);
    Pixels();
    struct Case {
        const char* name;
        std::function<void()> ask;
        std::u16string shown;
    };
    const Case cases[] = {
        {"a reply, wrapped, with a bold word",
         [&] { chat->SendReply(u"Quixotic fjords, wyverns <b>Zugzwang</b> and Ærø ŋ œ", nullptr); },
         u"Quixotic fjords"},
        {"two answers",
         [&] {
             chat->SendAnswer({u"Jiving kiwis", u"Ŧŧ Ŋŋ Ħħ 1/2 #%&"});
         },
         u"Ŧŧ Ŋŋ Ħħ 1/2 #%&"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::uint64_t before = TtfFont::MetricCalls();
        c.ask();
        const std::uint64_t asked = TtfFont::MetricCalls();
        EXPECT_GT(asked, before) << "new glyphs and pairs are looked up when the line is asked for";
        Frames(300);
        Pixels();
        const Text* last = content->GetGameObject()
                               .Child(content->ChildCount() - 1)
                               ->GetComponentInChildren<Message>()
                               ->_text.Get();
        ASSERT_NE(last, nullptr);
        EXPECT_NE(last->GetText().find(c.shown), std::u16string::npos);
        EXPECT_EQ(TtfFont::MetricCalls(), asked);
    }
}

}  // namespace
