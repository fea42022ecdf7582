#include "engine/scene/Authored.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Template.h"

using namespace Engine;

namespace {

// A header that shows its label every frame; its template may leave the
// label out.
class Badge : public Component {
public:
    Ref<GameObject> label;
    Ref<GameObject> ribbon;  // optional
    int shown = 0;

    std::vector<std::string> UnwiredParts() const override { return Unwired({{"label", label}}); }

protected:
    void Update() override {
        if (Authored(label, *this, "label")) ++shown;
    }
};

Template<Badge> BadgeTemplate(bool withLabel) {
    return Template<Badge>([withLabel](Scene& s, GameObject* parent) {
        GameObject& root = s.CreateObject("Badge", parent);
        Badge* badge = root.AddComponent<Badge>();
        if (withLabel) badge->label = &s.CreateObject("Label", &root);
        return badge;
    });
}

}  // namespace

TEST(AuthoredTest, AMissingPartLogsOnceForEachObjectThatLacksIt) {
    Scene scene;
    LogCapture log;
    GameObject& screen = scene.CreateObject("Screen");
    Badge* wired = BadgeTemplate(true).Instantiate(&screen);
    BadgeTemplate(false).Instantiate(&screen);
    BadgeTemplate(false).Instantiate(&screen);
    for (int i = 0; i < 3; ++i) scene.Frame(0.1f);

    EXPECT_EQ(wired->shown, 3);
    EXPECT_EQ(log.Count("Badge on Screen/Badge: authored field label is not set"), 2);
    EXPECT_EQ(log.Entries().size(), 2u);
}

// The same fault is found before anything reads the part: in inactive
// objects too, by path, and a destroyed part counts as unwired.
TEST(AuthoredTest, UnwiredPartsOfTheSceneNameEachObjectAndField) {
    Scene scene;
    GameObject& screen = scene.CreateObject("Screen");
    Badge* wired = BadgeTemplate(true).Instantiate(&screen);
    GameObject& hidden = scene.CreateObject("Hidden", &screen);
    hidden.SetActive(false);
    BadgeTemplate(false).Instantiate(&hidden);
    EXPECT_EQ(UnwiredPartsOf(scene), std::vector<std::string>{"Screen/Hidden/Badge: Badge.label"});

    scene.Destroy(wired->label.Get());
    EXPECT_EQ(UnwiredPartsOf(scene),
              (std::vector<std::string>{"Screen/Badge: Badge.label",
                                        "Screen/Hidden/Badge: Badge.label"}));
}

// Parts that are plain pointers (a sprite) or templates count as set when
// they hold something.
TEST(AuthoredTest, PointersAndTemplatesAreParts) {
    const int sprite = 0;
    const int* none = nullptr;
    Ref<GameObject> noObject;
    EXPECT_EQ(Unwired({{"sprite", &sprite},
                       {"missingSprite", none},
                       {"recipe", BadgeTemplate(true)},
                       {"missingRecipe", Template<Badge>()},
                       {"object", noObject}}),
              (std::vector<std::string>{"missingSprite", "missingRecipe", "object"}));
}

// A list names each entry it lacks, and itself when it must hold one.
TEST(AuthoredTest, ListsNameTheirMissingEntries) {
    Scene scene;
    Ref<GameObject> object = &scene.CreateObject("Dot");
    const std::vector<Ref<GameObject>> none, gap{object, Ref<GameObject>(), object};
    EXPECT_EQ(UnwiredEntries({}, "dots", none), std::vector<std::string>{"dots"});
    EXPECT_EQ(UnwiredEntries({}, "dots", none, true), std::vector<std::string>{});
    EXPECT_EQ(UnwiredEntries({"first"}, "dots", gap),
              (std::vector<std::string>{"first", "dots[1]"}));
}
