/*
 * Runs the engine's start and stop without making a window or a facade object, and reads the
 * library flags, the allocator, the image loader and two global switches to see what each call
 * left behind. The pair is run twice, because a start must also work after a full shutdown.
 */
#include "client/app/engine/CEngine.h"

#include "engine/d3d10/NiD3D10Library.h"
#include "engine/dx9/NiDX9RendererLibrary.h"
#include "engine/main/NiCoreLibrary.h"
#include "engine/main/image/NiStandardImageLoader.h"
#include "engine/main/image/NiTexture.h"
#include "engine/system/EngineStartup.h"
#include "engine/system/NiMemObject.h"
#include "engine/system/NiTrackingAllocator.h"

#include <gtest/gtest.h>

namespace {

TEST(CEngine, StartEngineStartsTheCoreWithTheTrackingAllocatorAndTheFullImageLoader)
{
    const bool mipmapBefore = g_bMipmapByDefault;
    CEngine::StartEngine();
    EXPECT_TRUE(EngineIsStarted());
    EXPECT_TRUE(NiCoreLibraryIsStarted()) << "the core library's start-up is installed first";
    EXPECT_TRUE(NiDX9RendererLibraryIsStarted());
    EXPECT_TRUE(NiD3D10LibraryIsStarted()) << "the Direct3D 10 library starts with the engine, without drawing";
    // The casts check the concrete class, since a different allocator or loader would be non-null
    // too.
    EXPECT_NE(nullptr, dynamic_cast<NiTrackingAllocator*>(NiGetAllocator()));
    EXPECT_NE(nullptr, dynamic_cast<NiStandardImageLoader*>(NiImageLoader::GetInstance()));
    EXPECT_TRUE(g_bMipmapByDefault);
    EXPECT_TRUE(g_bCreateRendererDataOnLoad);

    CEngine::ShutdownEngine();
    EXPECT_FALSE(EngineIsStarted());
    EXPECT_FALSE(NiCoreLibraryIsStarted());
    EXPECT_FALSE(NiD3D10LibraryIsStarted());
    EXPECT_EQ(nullptr, NiGetAllocator());
    g_bMipmapByDefault = mipmapBefore;

    CEngine::StartEngine();
    EXPECT_TRUE(EngineIsStarted()) << "a second run starts again";
    CEngine::ShutdownEngine();
}

} // namespace
