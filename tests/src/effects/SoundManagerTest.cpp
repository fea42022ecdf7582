// The sound manager on a scene of its own: clones made, replayed and
// overlapped by clip name, the shared speed, and unknown clips.
#include "src/effects/SoundManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/testing/Harness.h"

using namespace Engine;

namespace {

// Clips of 0.5 s (tap) and 1 s (ding) at 1000 frames a second.
class SoundManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        Scene& s = harness.GetScene();
        s.BeginBuild();
        GameObject& node = s.CreateObject("SoundManager", nullptr, true);
        manager = node.AddComponent<SoundManager>();
        manager->audioSources = {Template(tap, /*loop*/ true, /*pitch*/ 0.8f),
                                 Template(ding, false, 1.0f)};
        s.EndBuild();
    }
    static AudioSourceTemplate Template(const AudioClip& clip, bool loop, float pitch) {
        AudioSourceTemplate t;
        t.clip = &clip;
        t.loop = loop;
        t.pitch = pitch;
        return t;
    }
    int Playing(const char* name) const {
        int n = 0;
        for (const auto& ref : manager->playingSoundAudioSourcesList)
            n += ref && ref->Clip()->Name() == name;
        return n;
    }
    AudioSource& Clone(std::size_t i) const {
        return *manager->instantiatedAudioSources.at(i).Get();
    }

    AudioClip tap{"tap", 1000, 1, std::vector<float>(500, 0.1f)};
    AudioClip ding{"ding", 1000, 1, std::vector<float>(1000, 0.1f)};
    Harness harness{0.05f};
    SoundManager* manager = nullptr;
};

TEST_F(SoundManagerTest, FirstRequestMakesOneSoundingCloneWithTheRequestedLoopAndSpeed) {
    manager->SetSoundSpeed(1.25f);
    manager->PlaySound("tap", false);
    ASSERT_EQ(manager->instantiatedAudioSources.size(), 1u);
    AudioSource& clone = Clone(0);
    EXPECT_EQ(clone.Clip(), &tap);
    EXPECT_TRUE(clone.IsPlaying());
    EXPECT_FALSE(clone.Loop());  // requested, not the template's
    EXPECT_FLOAT_EQ(clone.Pitch(), 1.25f);
    EXPECT_EQ(clone.GetGameObject().Parent(), &manager->GetGameObject());
    EXPECT_EQ(Playing("tap"), 1);
}

TEST_F(SoundManagerTest, ARequestWhileSoundingOverlapsWithANewCloneAsItsTemplateSays) {
    manager->PlaySound("tap", false);
    harness.AdvanceSeconds(0.2);
    manager->PlaySound("tap", false);
    ASSERT_EQ(manager->instantiatedAudioSources.size(), 2u);
    EXPECT_TRUE(Clone(0).IsPlaying());
    EXPECT_TRUE(Clone(1).IsPlaying());
    EXPECT_TRUE(Clone(1).Loop());             // the template's loop flag
    EXPECT_FLOAT_EQ(Clone(1).Pitch(), 0.8f);  // and pitch
    EXPECT_EQ(Playing("tap"), 2);
    // Another clip is counted apart.
    manager->PlaySound("ding");
    EXPECT_EQ(manager->instantiatedAudioSources.size(), 3u);
    EXPECT_EQ(Playing("tap"), 2);
}

TEST_F(SoundManagerTest, ARequestAfterTheClipsLengthReplaysTheFirstClone) {
    manager->PlaySound("tap", false);
    harness.AdvanceSeconds(0.3);
    manager->PlaySound("tap", false);  // overlap: clone 2
    harness.AdvanceSeconds(0.55);      // both counts over
    EXPECT_EQ(Playing("tap"), 0);
    manager->SetSoundSpeed(1.1f);
    manager->PlaySound("tap", true);
    ASSERT_EQ(manager->instantiatedAudioSources.size(), 2u);  // no new clone
    EXPECT_TRUE(Clone(0).IsPlaying());
    EXPECT_NEAR(Clone(0).Time(), 0, 1e-6);  // from its beginning
    EXPECT_TRUE(Clone(0).Loop());
    EXPECT_FLOAT_EQ(Clone(0).Pitch(), 1.1f);
    EXPECT_EQ(Playing("tap"), 1);
    // A looping source stops counting after one clip length.
    harness.AdvanceSeconds(0.55);
    EXPECT_EQ(Playing("tap"), 0);
    EXPECT_TRUE(Clone(0).IsPlaying());
}

TEST_F(SoundManagerTest, SoundSpeedReachesEveryCloneAndLaterRequests) {
    manager->PlaySound("tap");
    manager->PlaySound("tap");  // overlapping clone, template pitch 0.8
    manager->PlaySound("ding");
    manager->SetSoundSpeed(1.5f);
    EXPECT_FLOAT_EQ(manager->SoundSpeed(), 1.5f);
    for (const auto& ref : manager->instantiatedAudioSources) EXPECT_FLOAT_EQ(ref->Pitch(), 1.5f);
    harness.AdvanceSeconds(1.1);
    manager->PlaySound("ding");  // replayed: the request sets its pitch
    EXPECT_FLOAT_EQ(Clone(2).Pitch(), 1.5f);
}

TEST_F(SoundManagerTest, AnUnknownClipWarnsAndChangesNothing) {
    manager->PlaySound("tap");
    LogCapture log;
    manager->PlaySound("Tap");  // names match exactly
    manager->PlaySound("boing", true);
    EXPECT_EQ(log.Count("no audio required"), 2);
    EXPECT_TRUE(log.Has(LogLevel::Warning, "no audio required"));
    EXPECT_EQ(manager->instantiatedAudioSources.size(), 1u);
    EXPECT_EQ(manager->playingSoundAudioSourcesList.size(), 1u);
    EXPECT_EQ(manager->GetGameObject().ChildCount(), 1);
}

TEST_F(SoundManagerTest, TryPlayNeedsAManagerInTheScene) {
    SoundManager::TryPlay("ding");
    EXPECT_EQ(Playing("ding"), 1);
    harness.GetScene().Destroy(&manager->GetGameObject());
    LogCapture log;
    SoundManager::TryPlay("ding");  // no manager made, nothing logged
    EXPECT_TRUE(log.Entries().empty());
    EXPECT_EQ(harness.GetScene().FindObjectOfType<SoundManager>(), nullptr);
}

// A sound played faster than it ends, for a long game: the clones stay few.
TEST_F(SoundManagerTest, OverlapsReuseIdleClonesAndStayBounded) {
    for (int i = 0; i < 40; ++i) {
        manager->PlaySound("tap");
        harness.AdvanceSeconds(0.05);
    }
    EXPECT_EQ(manager->instantiatedAudioSources.size(),
              static_cast<std::size_t>(SoundManager::kMaxClonesPerClip));
    EXPECT_EQ(harness.GetScene().Find("SoundManager")->ChildCount(),
              SoundManager::kMaxClonesPerClip);

    // Later overlaps take the idle clones before anything new.
    harness.AdvanceSeconds(1);
    manager->PlaySound("tap");
    manager->PlaySound("tap");
    manager->PlaySound("ding");
    EXPECT_EQ(manager->instantiatedAudioSources.size(),
              static_cast<std::size_t>(SoundManager::kMaxClonesPerClip) + 1);
    EXPECT_EQ(Playing("tap"), 2);
    EXPECT_TRUE(Clone(1).IsPlaying());
    EXPECT_TRUE(Clone(1).Loop());  // as a new clone: the template's loop flag
    EXPECT_FLOAT_EQ(Clone(1).Pitch(), 0.8f);
}

}  // namespace
