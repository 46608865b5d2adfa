// Starts the engine once for the whole test executable the way the game does (the core, animation and
// Direct3D 9 renderer libraries through EngineStartup, the single-shader material factory behind the
// renderer's default material, then the standard image loader that reads TGA files), on the client's tracking
// allocator, so that shutdown is checked to leave no engine memory behind: every quad, property clone
// and texture of the UI must be released by then.
#include "engine/animation/NiAnimationLibrary.h"
#include "engine/dx9/NiDX9RendererLibrary.h"
#include "engine/main/NiCoreLibrary.h"
#include "engine/main/NiSingleShaderMaterialLibrary.h"
#include "engine/main/NiStandardImageLoader.h"
#include "engine/material/NiSingleShaderMaterial.h"
#include "engine/system/EngineStartup.h"
#include "engine/system/NiAllocatorHolder.h"
#include "engine/system/NiStandardAllocator.h"
#include "engine/system/NiTrackingAllocator.h"

#include <gtest/gtest.h>

namespace {

class UIEngineEnvironment : public testing::Environment {
public:
    void SetUp() override
    {
        NiCoreLibraryInstall();
        NiDX9RendererLibraryInstall();
        NiAnimationLibraryInstall();
        auto* tracker = new NiTrackingAllocator(new NiStandardAllocator(), 65536, 4096, false, true);
        m_pkHolder = new NiAllocatorHolder(tracker, true);
        EngineStartup(m_pkHolder);
        NiImageLoader::SetInstance(new NiStandardImageLoader());
        NiSingleShaderMaterialLibrary::SetSingleShaderMaterialFactory(&NiSingleShaderMaterial::Create,
                                                                      &NiSingleShaderMaterial::CreateFromShader);
    }
    void TearDown() override
    {
        NiSingleShaderMaterialLibrary::SetSingleShaderMaterialFactory(nullptr, nullptr);
        auto* tracker = static_cast<NiTrackingAllocator*>(m_pkHolder->GetAllocator());
        EngineShutdown();
        EXPECT_EQ(tracker->GetStatistics().problemsReported, 0u) << "guard damage or bad frees";
        EXPECT_EQ(tracker->GetStatistics().liveBlocks, 0u) << "engine memory leaked by the tests or the code";
        delete m_pkHolder;
    }

private:
    NiAllocatorHolder* m_pkHolder = nullptr;
};

[[maybe_unused]] testing::Environment* const s_pkEnvironment =
    testing::AddGlobalTestEnvironment(new UIEngineEnvironment);

} // namespace
