/*
 * Plays effects out of a pool that starts as those found under the holder and grows by a clone
 * when no idle one fits. SetVFX claims an effect and starts the active routine, which waits out
 * the duration and has vfxReset free it for reuse. The current gradient is shared by the whole
 * pool.
 */
#include "src/effects/VFXController.h"

#include "engine/core/Log.h"
#include "engine/scene/Authored.h"
#include "engine/scene/Transform.h"

namespace TAVU::Visual {

void VFXController::Start() {
    // A colour set before this point is overwritten by the default.
    currentGradient = DefaultGradient;
    vfxPull.clear();
    if (Engine::GameObject* holder = VFXPullHolder.Get()) {
        for (VFX* vfx : holder->GetComponentsInChildren<VFX>(false)) vfxPull.emplace_back(vfx);
    }
    for (const auto& ref : vfxPull) {
        if (VFX* vfx = ref.Get()) vfx->GetGameObject().SetActive(false);
    }
}

void VFXController::SetVFX(Engine::Vec3 _position, VFXtypes::VFXTypes type) {
    for (const auto& ref : vfxPull) {
        VFX* vfx = ref.Get();
        if (!vfx) continue;
        // Comes before the type and use checks, so effects passed over in the search are tinted
        // too, even ones still playing.
        vfx->SetGradient(currentGradient);
        if (vfx->type != type || vfx->inUse) continue;
        vfx->GetTransform().SetPosition(_position);
        vfx->GetGameObject().SetActive(true);
        vfx->inUse = true;
        vfx->play();
        StartRoutine(active(vfx));
        return;
    }
    // The clone is already in the pool, switched off. Null means the request is dropped.
    VFX* made = createVFXPool(type);
    if (!made) return;
    made->SetGradient(currentGradient);
    made->GetTransform().SetPosition(_position);
    made->GetGameObject().SetActive(true);
    made->play();
    made->inUse = true;
    StartRoutine(active(made));
}

void VFXController::SetColor(const Engine::Gradient& gradient) {
    currentGradient = gradient;
    for (const auto& ref : vfxPull) {
        if (VFX* vfx = ref.Get()) vfx->SetGradient(currentGradient);
    }
}

void VFXController::SetColor(Engine::Color color) {
    SetColor(Engine::Gradient({{color, 0}}, {{1, 0}}));
}

Engine::Routine VFXController::active(Engine::Ref<VFX> vfx) {
    const float duration = vfx ? vfx->duration : 0;
    co_await Engine::WaitSeconds(duration);
    // Looked up again because the effect may have gone during the wait.
    if (VFX* v = vfx.Get()) vfxReset(*v);
}

void VFXController::vfxReset(VFX& vfx) {
    vfx.GetTransform().SetPosition(Engine::Vec3(0, 0, 10));
    vfx.ResetVFX();
}

VFX* VFXController::createVFXPool(VFXtypes::VFXTypes type) {
    for (const VFXTemplate& t : VFXs) {
        // A matching entry without a prefab is passed over, so a later one of the same type can
        // serve.
        if (t.type != type || !t.prefab) continue;
        VFX* clone = t.prefab.Instantiate(VFXPullHolder.Get());
        if (!clone) return nullptr;
        clone->GetGameObject().SetActive(false);
        vfxPull.emplace_back(clone);
        return clone;
    }
    Engine::Log::Error("VFX Controller doesn`t hold prefab of type: " + VFXtypes::Name(type));
    return nullptr;
}

std::vector<std::string> VFXController::UnwiredParts() const {
    std::vector<std::string> parts = Engine::Unwired({{"VFXPullHolder", VFXPullHolder}});
    if (VFXs.empty()) parts.emplace_back("VFXs");
    for (std::size_t i = 0; i < VFXs.size(); ++i) {
        // With the second entry's prefab unset, this adds "VFXs[1].prefab".
        if (!VFXs[i].prefab) parts.push_back("VFXs[" + std::to_string(i) + "].prefab");
    }
    return parts;
}

}  // namespace TAVU::Visual
