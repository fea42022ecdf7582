#pragma once
// SDKInit: the scene's marker for the outside services' set-up; one live
// instance, no behaviour of its own.

#include "engine/scene/ComponentSingleton.h"

namespace Assets::Code::Tavu {

class SDKInit : public Engine::ComponentSingleton<SDKInit> {};

}  // namespace Assets::Code::Tavu
