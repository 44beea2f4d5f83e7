#pragma once
// FTUEStatus: what the preference under the guide's key holds.

namespace Quorvel::Shell::Ftue {

enum class FTUEStatus { NOT_STARTED = 0, STARTED = 1, COMPLETED = 2 };

}  // namespace Quorvel::Shell::Ftue
