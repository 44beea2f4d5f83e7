#pragma once
// Printable names of C++ types, as the system's messages show them: the full
// name with namespaces joined by "." ("Quorvel.Common.Services.ServiceLocator")
// or the short name without namespaces ("ServiceLocator").

#include <string>
#include <typeinfo>

namespace Quorvel::Common::Utils {

std::string FullTypeName(const std::type_info& type);
std::string ShortTypeName(const std::type_info& type);

template <typename T>
std::string FullTypeName() {
    return FullTypeName(typeid(T));
}

}  // namespace Quorvel::Common::Utils
