#pragma once
// A system library opened the first time one of its functions is needed,
// instead of linked into the executable (where every start-up loads and
// relocates it and all it brings). The functions are pointers of the same
// names and types as the library's own, listed once in an X-macro:
//
//     #define MY_FUNCTIONS(X) X(lib_open) X(lib_close)
//     namespace My { MY_FUNCTIONS(QUORVEL_LIBRARY_DECLARE) }          // header
//     namespace My { MY_FUNCTIONS(QUORVEL_LIBRARY_DEFINE)             // source
//     const std::string& Load() {
//         static const std::string failure =
//             Engine::SharedLibrary::Open("libmy.so.1", {MY_FUNCTIONS(QUORVEL_LIBRARY_ENTRY)});
//         return failure;  // empty when every function was found
//     } }

#include <initializer_list>
#include <string>

#define QUORVEL_LIBRARY_DECLARE(name) extern decltype(&::name) name;
#define QUORVEL_LIBRARY_DEFINE(name) decltype(&::name) name = nullptr;
#define QUORVEL_LIBRARY_ENTRY(name) Engine::SharedLibrary::Function{#name, reinterpret_cast<void**>(&name)},

namespace Engine::SharedLibrary {

struct Function {
    const char* name;
    void** slot;  // the function pointer to set
};

// Opens `soname` (kept loaded for the life of the process) and sets each
// function's pointer. Empty when all were found; otherwise what is missing.
std::string Open(const char* soname, std::initializer_list<Function> functions);

}  // namespace Engine::SharedLibrary
