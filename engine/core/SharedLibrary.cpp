#include "engine/core/SharedLibrary.h"

#include <dlfcn.h>

namespace Engine::SharedLibrary {

std::string Open(const char* soname, std::initializer_list<Function> functions) {
    void* handle = dlopen(soname, RTLD_NOW | RTLD_LOCAL);
    if (!handle) return std::string(soname) + " cannot be loaded";
    // dlsym on the handle also finds what the library's own dependencies define.
    for (const Function& f : functions) {
        *f.slot = dlsym(handle, f.name);
        if (!*f.slot) return std::string(soname) + " has no " + f.name;
    }
    return {};
}

}  // namespace Engine::SharedLibrary
