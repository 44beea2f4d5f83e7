/*
 * Demangles a type's runtime name through the C++ ABI and rewrites it for messages. The short name
 * is cut from the full one, so it depends on the "." separators put in there.
 */
#include "src/Shared/Utils/TypeName.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace Quorvel::Common::Utils {

namespace {
std::string Demangle(const std::type_info& type) {
    int status = 0;
    // The returned buffer comes from malloc, hence free as the deleter. If demangling fails, the
    // mangled name is used as it is.
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                std::free);
    return status == 0 && name ? std::string(name.get()) : std::string(type.name());
}
}  // namespace

std::string FullTypeName(const std::type_info& type) {
    std::string name = Demangle(type);
    std::string out;
    out.reserve(name.size());
    for (std::size_t i = 0; i < name.size(); ++i) {
        if (name[i] == ':' && i + 1 < name.size() && name[i + 1] == ':') {
            out += '.';
            ++i;
        } else {
            out += name[i];
        }
    }
    return out;
}

std::string ShortTypeName(const std::type_info& type) {
    std::string full = FullTypeName(type);
    // Cut at the last "." outside template arguments.
    int depth = 0;
    // "A.B<C.D>" is cut at index 1 and gives "B<C.D>"; the second dot is at depth 1 and is passed
    // over.
    std::size_t cut = std::string::npos;
    for (std::size_t i = 0; i < full.size(); ++i) {
        if (full[i] == '<') ++depth;
        if (full[i] == '>') --depth;
        if (full[i] == '.' && depth == 0) cut = i;
    }
    return cut == std::string::npos ? full : full.substr(cut + 1);
}

}  // namespace Quorvel::Common::Utils
