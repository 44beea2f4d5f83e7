#pragma once

namespace Quorvel::Common::Analytics {

// Groups of crash-report metadata keys, removable as a whole.
enum class MetaDataCategory { Generic = 0, User = 1, Game = 2, Exception = 3 };

}  // namespace Quorvel::Common::Analytics
