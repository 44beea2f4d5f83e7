#pragma once

namespace Quorvel::Common::Services {

// Names the constructor parameters of a lazily built binding, in order:
// Bind<IFoo, Foo>(Lifecycle::Singleton, Inject<IBar, IBaz>{}) builds
// Foo(Get<IBar>(), Get<IBaz>()).
template <typename... Deps>
struct Inject {};

}  // namespace Quorvel::Common::Services
