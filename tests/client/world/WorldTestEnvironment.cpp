// Starts the engine once for the whole test executable on the client's tracking allocator, so that
// shutdown is checked to leave no engine memory behind (the player data's textures, the character
// manager's dummies and load requests come from it).
#include "client/object/CsC_ObjectPools.h"
#include "client/object/CsC_Property.h"
#include "client/object/sTCUnit.h"
#include "client/world/CharacterPools.h"
#include "engine/main/NiCoreLibrary.h"
#include "engine/system/EngineStartup.h"
#include "engine/system/NiAllocatorHolder.h"
#include "engine/system/NiStandardAllocator.h"
#include "engine/system/NiTrackingAllocator.h"

#include <gtest/gtest.h>

namespace {

class WorldEngineEnvironment : public testing::Environment {
public:
    void SetUp() override
    {
        NiCoreLibraryInstall();
        m_pTracker = new NiTrackingAllocator(new NiStandardAllocator(), 65536, 4096, false, true);
        m_pHolder = new NiAllocatorHolder(m_pTracker, true);
        EngineStartup(m_pHolder);
    }
    void TearDown() override
    {
        // What the loader's shutdown empties in the program: the pooled requests and objects.
        sTCUnit::DestroyPools();
        CsC_DestroyObjectPools();
        CsC_DestroyPropertyPools();
        DestroyCharacterPools();
        EngineShutdown();
        EXPECT_EQ(m_pTracker->GetStatistics().problemsReported, 0u) << "guard damage or bad frees";
        EXPECT_EQ(m_pTracker->GetStatistics().liveBlocks, 0u) << "engine memory leaked by the tests or the code";
        delete m_pHolder;
    }

private:
    NiTrackingAllocator* m_pTracker = nullptr;
    NiAllocatorHolder* m_pHolder = nullptr;
};

[[maybe_unused]] testing::Environment* const s_pEnvironment =
    testing::AddGlobalTestEnvironment(new WorldEngineEnvironment);

} // namespace
