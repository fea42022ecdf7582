#pragma once
// VFXtypes: holds the enumeration of the pooled particle effects' types.

#include <string>

namespace TAVU::Visual {

class VFXtypes {
public:
    enum class VFXTypes : int { hair = 0, spray = 1, plusOne = 2, coinShower = 3, flyingCoins = 4 };
    // The enumeration name ("coinShower" for 3); the number for anything else.
    static std::string Name(VFXTypes type);
};

}  // namespace TAVU::Visual
