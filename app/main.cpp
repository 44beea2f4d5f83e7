#include "engine/core/Runtime.h"
int main() { Engine::Runtime::Init({}); Engine::Runtime::RunFrame(); Engine::Runtime::Shutdown(); }
