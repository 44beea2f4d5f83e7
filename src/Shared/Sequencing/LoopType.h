#pragma once

namespace Quorvel::Common::Sequencing {

// What a tween's loop turn does: start the pass again from its beginning, or
// reverse the direction.
enum class LoopType { Restart = 0, PingPong = 1 };

}  // namespace Quorvel::Common::Sequencing
