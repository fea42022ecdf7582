// A small windowed program for checking the window by hand or by script
// (under Xvfb): a canvas with text, an emoji and a square that follows the
// pointer and turns red while pressed. Prints pointer presses, key presses,
// resizes and the quit callback on standard output.
//
//   window_check [--frames N] [--capture FILE.png] [--capture-frame N]

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/backend/sdl/Window.h"
#include "engine/input/Input.h"
#include "engine/scene/Canvas.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/storage/AssetStore.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

using namespace Engine;

namespace {

// Needs an Image on the same object, since Update uses it without a null check; main adds the
// Image before this component.
class PointerProbe final : public Component {
protected:
    void Update() override {
        Canvas* canvas = Canvas::Of(GetGameObject());
        const Vec2 p = Input::PointerPosition();
        // The square is placed in canvas units, while the printed position stays in screen units.
        // Without a canvas the screen position is used as it is.
        const Vec2 local = canvas ? canvas->ScreenToCanvas(p) : p;
        GetRectTransform()->SetAnchoredPosition(local);
        GetComponent<Image>()->SetColor(Input::PointerHeld() ? Color::Red() : Color(0.2f, 0.4f, 1));
        if (Input::PointerPressedThisFrame()) std::printf("pointer down at %.0f,%.0f\n", p.x, p.y);
        if (Input::GetKeyDown(Key::N)) std::printf("key N\n");
        // Compared each frame with the last size printed, so a resize gives one line and not one
        // per frame. The first size seen is printed too if it differs from the default Vec2.
        if (canvas && canvas->ScreenSize() != _lastSize) {
            _lastSize = canvas->ScreenSize();
            std::printf("screen %.0fx%.0f\n", _lastSize.x, _lastSize.y);
        }
        // Standard output is usually block-buffered when it goes to a pipe or file; flushing each
        // frame lets a script see events while the window is still open.
        std::fflush(stdout);
    }

private:
    Vec2 _lastSize;
};

}  // namespace

int main(int argc, char** argv) {
    WindowOptions options;
    // Arguments are read in pairs of flag and value. A last flag without a value is ignored, as in
    // "--frames 10 --capture", and an unknown flag is skipped together with the argument after it.
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--frames") == 0) options.maxFrames = std::atoi(argv[i + 1]);
        if (std::strcmp(argv[i], "--capture") == 0) options.capturePath = argv[i + 1];
        if (std::strcmp(argv[i], "--capture-frame") == 0)
            options.captureFrame = std::atoi(argv[i + 1]);
    }
    // A capture path without a frame number takes frame 5. The same happens when the number given
    // is 0 or is not a number, as atoi then returns 0.
    if (!options.capturePath.empty() && options.captureFrame == 0) options.captureFrame = 5;

    Scene scene;
    GameObject& canvasNode = scene.CreateObject("Canvas");
    canvasNode.AddComponent<Canvas>();

    GameObject& back = scene.CreateObject("Background", &canvasNode);
    back.GetRectTransform()->Stretch();
    back.AddComponent<Image>()->SetColor(Color::Rgb(0xECE5DD));

    GameObject& title = scene.CreateObject("Title", &canvasNode);
    title.GetRectTransform()->Place({0.5f, 1}, {1000, 200}, {0, -80});
    Text* text = title.AddComponent<Text>();
    // The bold tags and the UTF-8 bytes of a grinning face put plain text, markup and an emoji on
    // one line, to be compared by eye.
    text->SetText("wordchat window check <b>bold</b> \xF0\x9F\x98\x80");
    text->SetFontSize(56);
    text->SetAlignment(TextAlignment::UpperCenter);
    text->SetColor(Color::Black());

    GameObject& emoji = scene.CreateObject("Emoji", &canvasNode);
    emoji.GetRectTransform()->Place({0.5f, 0.5f}, {300, 300});
    emoji.AddComponent<Image>()->SetSprite(
        AssetStore::Shared().GetSprite("emoji:\xF0\x9F\x90\xB1"));

    GameObject& probe = scene.CreateObject("Probe", &canvasNode);
    probe.GetRectTransform()->Place({0, 0}, {80, 80});
    probe.AddComponent<Image>();
    probe.AddComponent<PointerProbe>();

    std::string error;
    // The window loop's result becomes the exit code, so a script can tell failure from a normal
    // quit; the error text is printed only when it is not 0.
    const int code = RunWindowed(
        scene, options, [] { std::printf("quit callback ran\n"); }, &error);
    if (code != 0) std::fprintf(stderr, "%s\n", error.c_str());
    std::fflush(stdout);
    return code;
}
