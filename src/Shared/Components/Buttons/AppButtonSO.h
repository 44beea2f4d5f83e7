#pragma once
// AppButtonSO: the designer settings shared by all buttons: the tap sound.

#include <string>

namespace Quorvel::Common::Components {

struct AppButtonSO {
    std::string ButtonTapSFX;  // clip key
};

}  // namespace Quorvel::Common::Components
