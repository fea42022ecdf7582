#include "engine/device/Device.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/core/Log.h"
#include "engine/device/Camera.h"
#include "engine/scene/Canvas.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/storage/Json.h"

using namespace Engine;

namespace {

std::string FreshDir(const std::string& name) {
    const std::string dir = testing::TempDir() + "device_" + name;
    // Clears what an earlier run left, which would otherwise be read back as a stored identifier.
    // The folder is not made again, so the code under test has to create it.
    std::filesystem::remove_all(dir);
    return dir;
}

TEST(DeviceIdTest, MadeOnceKeptInTheFileAndNeverLogged) {
    const std::string dir = FreshDir("once");
    // Opened before the device makes its identifier, so the check at the end covers the creation
    // as well as the later reads.
    LogCapture log;
    DesktopDevice first;
    first.SetDataDirectory(dir);
    const std::string id = first.DeviceId();
    EXPECT_EQ(id.size(), 32u);
    EXPECT_EQ(id.find_first_not_of("0123456789abcdef"), std::string::npos) << id;
    EXPECT_EQ(first.DeviceId(), id);

    std::string text, error;
    ASSERT_TRUE(ReadTextFile(dir + "/device_id", text, error)) << error;
    EXPECT_EQ(text, id + "\n");

    // A new object has nothing in memory, so an equal identifier must have come from the file.
    DesktopDevice later;  // the next run
    later.SetDataDirectory(dir);
    EXPECT_EQ(later.DeviceId(), id);

    DesktopDevice elsewhere;
    elsewhere.SetDataDirectory(FreshDir("elsewhere"));
    // Another folder gives another identifier: it belongs to the data folder and is not worked out
    // from the machine.
    EXPECT_NE(elsewhere.DeviceId(), id);
    EXPECT_EQ(log.Text().find(id), std::string::npos);
}

TEST(DeviceIdTest, StoredFilesAreReadOrReplaced) {
    struct Case {
        const char* what;
        const char* content;
        bool kept;
    };
    const Case cases[] = {
        {"an identifier with a newline", "abc-123\n", true},
        {"surrounding spaces are trimmed", "  abc-123 \r\n", true},
        {"empty", "", false},
        {"two words", "abc 123", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Wiped in every round, so a file from the previous row cannot decide this one.
        const std::string dir = FreshDir("stored");
        std::string error;
        ASSERT_TRUE(WriteTextFileAtomic(dir + "/device_id", c.content, error)) << error;
        const std::string id = LoadOrCreateDeviceId(dir);
        if (c.kept) {
            EXPECT_EQ(id, "abc-123");
        } else {
            EXPECT_EQ(id.size(), 32u);
            // The second call reads the file again; without a saved replacement it would make a
            // different identifier.
            EXPECT_EQ(LoadOrCreateDeviceId(dir), id) << "the replacement was not saved";
        }
    }
}

TEST(DeviceIdTest, AnUnwritableFolderIsReportedWithoutTheIdentifier) {
    // FreshDir only deletes, so this path is free to become a plain file, and nothing can then be
    // created beneath it.
    const std::string blocker = FreshDir("blocked");
    std::string error;
    ASSERT_TRUE(WriteTextFileAtomic(blocker, "a file where the folder should be", error));
    LogCapture log;
    DesktopDevice device;
    device.SetDataDirectory(blocker);
    const std::string id = device.DeviceId();
    EXPECT_EQ(id.size(), 32u);
    // With no file to read back, the identifier has to be remembered by the device object.
    EXPECT_EQ(device.DeviceId(), id) << "the identifier changed within one run";
    // Exactly one error for two requests, so the failed save is not reported again.
    EXPECT_EQ(log.CountContaining(LogLevel::Error, "device identifier"), 1);
    EXPECT_EQ(log.Text().find(id), std::string::npos);
}

TEST(DeviceTest, VibrationIsCountedAndAnnounced) {
    // Starts from default services, because the counter lives in static state that another test
    // may have touched. The same call at the end brings the count back to 0.
    Device::SetServices(nullptr);
    int heard = 0;
    ASSERT_NE(Device::Desktop(), nullptr);
    Device::Desktop()->onVibrate.Subscribe([&] { ++heard; });
    Device::Vibrate();
    Device::Vibrate();
    EXPECT_EQ(Device::Desktop()->VibrationCount(), 2);
    EXPECT_EQ(heard, 2);
    Device::SetScreenSize({300, 600});
    EXPECT_EQ(Device::ScreenSize(), Vec2(300, 600));
    Device::SetServices(nullptr);
    EXPECT_EQ(Device::Desktop()->VibrationCount(), 0);
}

class CameraTest : public testing::Test {
protected:
    void SetUp() override { Device::SetScreenSize({400, 800}); }
    void TearDown() override { Device::SetServices(nullptr); }

    Camera* MakeCamera(Vec3 position, float orthographicSize) {
        GameObject& node = _scene.CreateObject("Camera", nullptr, true);
        node.GetTransform().SetPosition(position);
        Camera* camera = node.AddComponent<Camera>();
        // A size of 0 makes one world unit one pixel; any other size used here is half the
        // screen's height in world units.
        camera->SetOrthographicSize(orthographicSize);
        return camera;
    }
    Scene _scene;
};

TEST_F(CameraTest, ScreenAndWorldPointsConvertBothWays) {
    struct Case {
        const char* what;
        Vec3 cameraPosition;
        float orthographicSize;
        Vec3 screen;
        Vec3 world;
    };
    // The z of a screen point is its distance in front of the camera: -10 plus 0.3 gives -9.7.
    // With size 4 the 800 pixels span 8 units, so 100 pixels are one unit. The corner (400, 800)
    // is 200 and 400 pixels from the centre, hence (2, 4). From a camera at (1, 1) the opposite
    // corner is (1 - 2, 1 - 4), which is (-1, -3).
    const Case cases[] = {
        {"pixel camera at the screen centre maps onto itself",
         {200, 400, -10},
         0,
         {30, 50, 10},
         {30, 50, 0}},
        {"pixel camera elsewhere shifts", {0, 0, -10}, 0, {200, 400, 10}, {0, 0, 0}},
        {"orthographic size 4: the screen is 8 units tall",
         {0, 0, -10},
         4,
         {400, 800, 10},
         {2, 4, 0}},
        {"orthographic bottom-left corner", {1, 1, -10}, 4, {0, 0, 0.3f}, {-1, -3, -9.7f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Camera* camera = MakeCamera(c.cameraPosition, c.orthographicSize);
        const Vec3 world = camera->ScreenToWorldPoint(c.screen);
        EXPECT_NEAR(world.x, c.world.x, 1e-4);
        EXPECT_NEAR(world.y, c.world.y, 1e-4);
        EXPECT_NEAR(world.z, c.world.z, 1e-4);
        const Vec3 back = camera->WorldToScreenPoint(world);
        EXPECT_NEAR(back.x, c.screen.x, 1e-3);
        EXPECT_NEAR(back.y, c.screen.y, 1e-3);
        EXPECT_NEAR(back.z, c.screen.z, 1e-3);
        // Removes this round's camera so that cameras do not pile up in the shared scene; the
        // pointer is dead afterwards.
        _scene.Destroy(&camera->GetGameObject());
        _scene.FlushDestroyed();
    }
}

TEST_F(CameraTest, MainPrefersTheMarkedActiveCamera) {
    EXPECT_EQ(Camera::Main(_scene), nullptr);
    Camera* a = MakeCamera({}, 0);
    a->SetMain(false);
    Camera* b = MakeCamera({}, 0);
    EXPECT_EQ(Camera::Main(_scene), b);
    b->GetGameObject().SetActive(false);
    // The mark is a preference, not a condition: with b inactive, the unmarked camera is still
    // found.
    EXPECT_EQ(Camera::Main(_scene), a);
}

TEST_F(CameraTest, ScreenPointToALocalPointOfANode) {
    // A 400x800 screen on a 1080x1920 canvas: scale 0.37; a 200x100 node
    // centred on the canvas with its pivot in the middle.
    GameObject& canvasNode = _scene.CreateObject("Canvas");
    Canvas* canvas = canvasNode.AddComponent<Canvas>();
    canvas->SetScreenSize({400, 800});
    GameObject& node = _scene.CreateObject("Chain", &canvasNode);
    node.GetRectTransform()->Place({0.5f, 0.5f}, {200, 100});
    const float k = canvas->ScaleFactor();

    struct Case {
        Vec2 screen;
        Vec2 local;
    };
    // Pixels from the node's centre are divided by the scale. The screen corner is 200 and 400
    // pixels away, about 540 and 1080 units, far outside the 200x100 node, and still converts:
    // this is no hit test.
    const Case cases[] = {
        {{200, 400}, {0, 0}},
        {{200 + 100 * k, 400 - 50 * k}, {100, -50}},
        {{0, 0}, {-200 / k, -400 / k}},
    };
    // Without a camera, screen points are taken as world points. A pixel camera at the screen
    // centre maps each point onto itself, so both must give the same answer.
    const Camera* cameras[] = {nullptr, MakeCamera({200, 400, -10}, 0)};
    for (const Case& c : cases) {
        for (const Camera* camera : cameras) {
            Vec2 local;
            ASSERT_TRUE(Camera::ScreenPointToLocalPointInRectangle(*node.GetRectTransform(),
                                                                   c.screen, camera, local));
            EXPECT_NEAR(local.x, c.local.x, 1e-2) << (camera ? "through a camera" : "overlay");
            EXPECT_NEAR(local.y, c.local.y, 1e-2) << (camera ? "through a camera" : "overlay");
        }
    }
    // A zero width scale flattens the node, so there is no way back from the screen to a local x
    // and the call reports failure.
    node.GetRectTransform()->SetLocalScale({0, 1, 1});
    Vec2 local;
    EXPECT_FALSE(Camera::ScreenPointToLocalPointInRectangle(*node.GetRectTransform(), {1, 1},
                                                            nullptr, local));
}

}  // namespace
