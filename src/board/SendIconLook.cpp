/*
 * Tints the icon every frame from whether the button is interactable, writing the colour only when
 * it differs and doing nothing while either reference is empty.
 */
#include "src/board/SendIconLook.h"

#include "engine/scene/Authored.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

void SendIconLook::Update() {
    const Engine::Button* target = button.Get();
    Engine::Image* picture = icon.Get();
    if (!target || !picture) return;
    const Engine::Color wanted = target->IsInteractable() ? enabledColor : disabledColor;
    if (!(picture->GetColor() == wanted)) picture->SetColor(wanted);
}

std::vector<std::string> SendIconLook::UnwiredParts() const {
    return Engine::Unwired({{"button", button}, {"icon", icon}});
}
