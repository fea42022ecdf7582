#pragma once
// ChainCell: the label above one column of the emoji chain puzzle. It reads
// black while its column is linked right and grey otherwise.

#include <string>
#include <string_view>

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"

namespace Engine {
class Text;
}

class ChainCell : public Engine::Component {
public:
    Engine::Ref<Engine::Text> label;

    void Set(std::u16string_view word);
    void SetSelected(bool selected);
    std::vector<std::string> UnwiredParts() const override;
};
