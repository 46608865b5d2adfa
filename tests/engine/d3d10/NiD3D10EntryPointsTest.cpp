// The Direct3D 10 runtime's entry-point table: what the wrappers answer without the runtime, and a
// runtime put in for one test and unloaded again.
#include "engine/d3d10/NiD3D10EntryPoints.h"

#include "support/d3d10/D3D10RuntimeLoader.h"

#include <gtest/gtest.h>

TEST(NiD3D10EntryPoints, WithoutTheRuntimeTheWrappersAnswerFailure)
{
    // The table is shared by the whole process, so this is a precondition: with a runtime loaded,
    // the failures expected below would not occur.
    ASSERT_EQ(NiD3D10EntryPoints::GetModule(), nullptr) << "nothing in the engine loads the runtime";
    ID3D10Blob* blob = nullptr;
    ID3D10Blob* errors = nullptr;
    ID3D10ShaderReflection* reflection = nullptr;
    const char source[] = "float4 main() : SV_Target { return 1; }";
    const unsigned char code[4] = {};

    EXPECT_EQ(NiD3D10EntryPoints::CreateBlob(64, &blob), E_INVALIDARG);
    // The size leaves out the terminating zero of the source text. The arguments are otherwise
    // plausible, so the missing runtime is what makes the call fail.
    EXPECT_EQ(NiD3D10EntryPoints::CompileShader(source, sizeof source - 1, "test.hlsl", nullptr, nullptr, "main",
                                                "ps_4_0", 0, &blob, &errors),
              E_INVALIDARG);
    EXPECT_EQ(NiD3D10EntryPoints::GetGeometryShaderProfile(nullptr), nullptr);
    EXPECT_EQ(NiD3D10EntryPoints::GetPixelShaderProfile(nullptr), nullptr);
    EXPECT_EQ(NiD3D10EntryPoints::GetVertexShaderProfile(nullptr), nullptr);
    EXPECT_EQ(NiD3D10EntryPoints::ReflectShader(code, sizeof code, &reflection), E_INVALIDARG);
    // A failing wrapper leaves the output pointers null, so a caller that releases what is
    // non-null stays correct.
    EXPECT_EQ(blob, nullptr);
    EXPECT_EQ(reflection, nullptr);
}

TEST(NiD3D10EntryPoints, ALoadedRuntimeMakesABlobAndUnloadClearsEverySlot)
{
    {
        test::D3D10RuntimeLoader runtime;
        // The real runtime may not be available on the machine. The test is then skipped with the
        // loader's reason instead of failing.
        if (NiD3D10EntryPoints::GetModule() == nullptr) {
            GTEST_SKIP() << runtime.Reason();
        }
        ID3D10Blob* blob = nullptr;
        ASSERT_EQ(NiD3D10EntryPoints::CreateBlob(64, &blob), S_OK) << runtime.Reason();
        ASSERT_NE(blob, nullptr);
        EXPECT_EQ(blob->GetBufferSize(), 64u);
        blob->Release();
        // The loader fills the six slots that have wrappers; the other twenty get any function, so
        // that clearing them shows.
        const FARPROC any = NiD3D10EntryPoints::GetSlot(NiD3D10EntryPoints::SLOT_CREATE_BLOB);
        // Slots are numbered from 1, so the loop includes SLOT_COUNT. The borrowed function is
        // never called through these slots.
        for (unsigned int slot = 1; slot <= NiD3D10EntryPoints::SLOT_COUNT; ++slot) {
            if (!NiD3D10EntryPoints::GetSlot(slot)) {
                NiD3D10EntryPoints::SetSlot(slot, any);
            }
        }

        // Unload runs while the loader object is still alive, so the checks below see the work of
        // Unload and not that of the loader's destructor.
        EXPECT_TRUE(NiD3D10EntryPoints::Unload());
        EXPECT_EQ(NiD3D10EntryPoints::GetModule(), nullptr);
        for (unsigned int slot = 1; slot <= NiD3D10EntryPoints::SLOT_COUNT; ++slot) {
            EXPECT_EQ(NiD3D10EntryPoints::GetSlot(slot), nullptr) << "slot " << slot;
        }
        EXPECT_EQ(NiD3D10EntryPoints::GetLockOwner(), 0u) << "the lock is free again";
        EXPECT_EQ(NiD3D10EntryPoints::GetLockCount(), 0u);
    }
    EXPECT_EQ(NiD3D10EntryPoints::CreateBlob(64, nullptr), E_INVALIDARG) << "unloaded: the wrappers fail again";
}
