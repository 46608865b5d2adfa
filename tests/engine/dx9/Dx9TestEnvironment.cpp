// Starts the engine once for the whole executable, as the game does (core and renderer libraries
// through EngineStartup, with the single-shader material factory), on a tracking allocator:
// renderer records the tests leave behind show up as leaks.
#include "engine/dx9/NiDX9RendererLibrary.h"
#include "engine/main/NiCoreLibrary.h"
#include "engine/main/NiSingleShaderMaterialLibrary.h"
#include "engine/material/NiSingleShaderMaterial.h"
#include "engine/system/EngineStartup.h"
#include "engine/system/NiAllocatorHolder.h"
#include "engine/system/NiStandardAllocator.h"
#include "engine/system/NiTrackingAllocator.h"

#include <gtest/gtest.h>

namespace {

class Dx9EngineEnvironment : public testing::Environment {
public:
    void SetUp() override
    {
        NiCoreLibraryInstall();
        NiDX9RendererLibraryInstall();
        auto* tracker = new NiTrackingAllocator(new NiStandardAllocator(), 65536, 4096, false, true);
        m_pkHolder = new NiAllocatorHolder(tracker, true);
        EngineStartup(m_pkHolder);
        // The single-shader material alone, not the whole material system: the renderer's default
        // material is one, and no engine default material takes its place in these tests.
        NiSingleShaderMaterialLibrary::SetSingleShaderMaterialFactory(&NiSingleShaderMaterial::Create,
                                                                      &NiSingleShaderMaterial::CreateFromShader);
    }
    void TearDown() override
    {
        NiSingleShaderMaterialLibrary::SetSingleShaderMaterialFactory(nullptr, nullptr);
        EngineShutdown();
        auto* tracker = static_cast<NiTrackingAllocator*>(m_pkHolder->GetAllocator());
        EXPECT_EQ(tracker->GetStatistics().problemsReported, 0u) << "guard damage or bad frees";
        EXPECT_EQ(tracker->GetStatistics().liveBlocks, 0u) << "engine memory leaked by the tests or the code";
        delete m_pkHolder;
    }

private:
    NiAllocatorHolder* m_pkHolder = nullptr;
};

[[maybe_unused]] testing::Environment* const s_pkEnvironment =
    testing::AddGlobalTestEnvironment(new Dx9EngineEnvironment);

} // namespace
