#pragma once
// The engine as the game starts it for the UI, for every test executable of the UI and of the screens
// built on it: the core, Direct3D 9 renderer and animation libraries, the single-shader material factory
// behind the renderer's default material, then the standard image loader that reads TGA files. Every
// quad, property clone and texture must be released by shutdown. Call it from a static initialiser.

#include <gtest/gtest.h>

#include <functional>

namespace test {

// kBeforeShutdown runs after the material factory is removed, before the engine shuts down (for the
// caller's own pools).
testing::Environment* AddUIEngineEnvironment(std::function<void()> kBeforeShutdown = {});

} // namespace test
