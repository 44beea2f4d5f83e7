// Compiled by a build check, not linked into a test: with DROP_TASK defined a
// task is made and dropped, which must not compile; without it the same code
// keeps the task and compiles.
#include "engine/core/Task.h"

Engine::Task<int> Answer() {
    co_return 42;
}

void Caller() {
#ifdef DROP_TASK
    Answer();
#else
    auto kept = Answer();
    (void)kept;
#endif
}
