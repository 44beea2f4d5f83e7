#pragma once

namespace Quorvel::Common::Views {

// How a view enters its stack (and, played backwards, leaves it).
enum class ViewTransition {
    Fade = 0,
    Scale = 1,
    FromTop = 2,
    FromBottom = 3,
    FromRight = 4,
    FromLeft = 5,
    None = 6
};

}  // namespace Quorvel::Common::Views
