#pragma once

namespace Quorvel::Common::Services {

// Singleton: one instance, given at binding time or built on the first Get and
// kept. Transient: a new instance on every Get.
enum class Lifecycle { Singleton = 0, Transient = 1 };

}  // namespace Quorvel::Common::Services
