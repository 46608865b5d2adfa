#pragma once
// One engine for the whole test executable, started before the first test and stopped after the last,
// on the tracking allocator (guard bytes round every block, so an overrun or a bad free shows up as a
// reported problem). After shutdown the environment checks that the tests and the code left no engine
// memory behind and damaged no guard. Each test executable says, in one place of its own, which engine
// libraries it installs and what it adds around start-up and shutdown:
//
//   [[maybe_unused]] testing::Environment* const s_pkEnvironment = test::AddEngineTestEnvironment({
//       .installers = {NiCoreLibraryInstall, NiCollisionLibraryInstall},
//       .afterStartup = [] { /* register the test's streamable classes */ },
//       .beforeShutdown = [] { /* unregister them */ },
//   });

#include <functional>
#include <vector>

namespace testing {
class Environment;
}

namespace test {

struct EngineTestSetup {
    // Library installers run before start-up, in the order the libraries are to start (the core
    // library's first). None: the executable makes the process-wide data it needs itself.
    std::vector<int (*)()> installers{};
    // The executable's own set-up once the engine has started: test classes, factories, loaders.
    std::function<void()> afterStartup{};
    // Its own tear-down before engine shutdown (what afterStartup made, undone).
    std::function<void()> beforeShutdown{};
    // Its checks of what engine shutdown must have stopped.
    std::function<void()> afterShutdown{};
};

// Hands gtest an environment for `setup`; call it from a namespace-scope initialiser.
testing::Environment* AddEngineTestEnvironment(EngineTestSetup setup);

} // namespace test
