// Shader-constant staging over the recording device: register counts from the capabilities, one
// upload per written range, the upload order and software vertex constants.
#include "engine/dx9/NiDX9ShaderConstantStaging.h"

#include "Dx9TestSupport.h"
#include "engine/dx9/NiDX9RenderStateManager.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using File = NiDX9ShaderConstantStaging;

// The staging pointer is borrowed from the manager and is usable only while the manager lives.
// Members are destroyed in reverse order, so the manager lets go before this reference to the
// device does.
struct Staged {
    test::ComRef<test::RecordingDevice> device;
    NiDX9RenderStateManagerPtr manager;
    NiDX9ShaderConstantStaging* staging;
};

// Builds a device whose capabilities `edit` may change first. The manager is then given the
// capabilities read back from that same device, so both work from the same numbers.
template <class Edit>
Staged MakeStaging(DWORD behavior, Edit edit)
{
    Staged staged{test::MakeDevice(behavior, edit), nullptr, nullptr};
    staged.manager = NiDX9RenderStateManager::Create(nullptr, staged.device.Get(), test::CapsOf(staged.device.Get()),
                                                     true);
    staged.staging = staged.manager->GetConstantStaging();
    // Drops whatever was recorded during setup, so a test can compare the whole log with the calls
    // it expects.
    staged.device->Log().Clear();
    return staged;
}

// The usual case: hardware vertex processing with the capabilities left as the test device has
// them.
Staged MakeStaging()
{
    return MakeStaging(D3DCREATE_HARDWARE_VERTEXPROCESSING, [](D3DCAPS9&) {});
}

// Four floats per register, counting up from `first`, so each component can be told apart.
// Registers(2, 100.0f) gives 100 to 107.
std::vector<float> Registers(uint32_t count, float first)
{
    std::vector<float> values(count * 4);
    for (size_t i = 0; i < values.size(); ++i) {
        values[i] = first + float(i);
    }
    return values;
}

} // namespace

TEST(NiDX9ShaderConstantStaging, RegisterCountsFollowTheShaderModels)
{
    // One row per shader model. `counts` is indexed by the RegisterFile value, so its columns must
    // stay in the order of that enum.
    struct Case {
        const char* what;
        DWORD vs;
        DWORD ps;
        int vsFlow;
        int psFlow;
        uint32_t counts[File::FILE_COUNT];  // VF, PF, VI, PI, VB, PB
    };
    // The pixel float count follows the pixel shader version (224, 32, 8 or 0). On 2.0 the last
    // two columns depend on the flow control depth: 0 gives no registers, 24 gives 16. The first
    // column stays at 256 even without shaders, because it comes from MaxVertexShaderConst, which
    // these rows leave alone.
    const Case cases[] = {
        {"3.0", D3DVS_VERSION(3, 0), D3DPS_VERSION(3, 0), 24, 24, {256, 224, 16, 16, 16, 16}},
        {"2.0 without flow control", D3DVS_VERSION(2, 0), D3DPS_VERSION(2, 0), 0, 0, {256, 32, 16, 16, 0, 0}},
        {"2.0 with flow control", D3DVS_VERSION(2, 0), D3DPS_VERSION(2, 0), 24, 24, {256, 32, 16, 16, 16, 16}},
        {"1.x", D3DVS_VERSION(1, 1), D3DPS_VERSION(1, 4), 0, 0, {256, 8, 0, 0, 0, 0}},
        {"no shaders", 0, 0, 0, 0, {256, 0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        // Each row gets its own device and manager, so no count carries over from the row before.
        Staged staged = MakeStaging(D3DCREATE_HARDWARE_VERTEXPROCESSING, [&](D3DCAPS9& caps) {
            caps.VertexShaderVersion = c.vs;
            caps.PixelShaderVersion = c.ps;
            caps.VS20Caps.DynamicFlowControlDepth = c.vsFlow;
            caps.PS20Caps.DynamicFlowControlDepth = c.psFlow;
        });
        for (uint32_t file = 0; file < File::FILE_COUNT; ++file) {
            EXPECT_EQ(staged.staging->GetRegisterCount(File::RegisterFile(file)), c.counts[file])
                << c.what << ", file " << file;
        }
        EXPECT_FALSE(staged.staging->UsesSoftwareVertexConstants()) << c.what;
    }
}

TEST(NiDX9ShaderConstantStaging, TwoWritesGiveOneUploadCoveringTheGap)
{
    Staged staged = MakeStaging();
    const std::vector<float> high = Registers(2, 100.0f);
    const std::vector<float> low = Registers(2, 200.0f);
    // The higher registers are written first, so the second write has to move the start of the
    // range down while its end stays put.
    ASSERT_TRUE(staged.staging->SetVertexShaderConstantF(10, high.data(), 2));
    ASSERT_TRUE(staged.staging->SetVertexShaderConstantF(4, low.data(), 2));
    uint32_t first = 0;
    uint32_t end = 0;
    staged.staging->GetDirtyRange(File::VERTEX_FLOAT, first, end);
    // Registers 10 to 11 and 4 to 5 merge into the half-open range 4 to 12, which is 8 registers.
    EXPECT_EQ(first, 4u);
    EXPECT_EQ(end, 12u);
    EXPECT_EQ(staged.device->Log().Size(), 0u) << "nothing reaches the device before the commit";

    staged.staging->Commit();
    const auto uploads = staged.device->Log().Calls();
    ASSERT_EQ(uploads.size(), 1u);
    EXPECT_EQ(uploads[0].Text(), "SetVertexShaderConstantF(4, 8)");
    const std::vector<float> sent = uploads[0].DataAs<float>();
    // 8 registers of 4 floats. Register r starts at index (r - 4) * 4, so register 4 is at 0, the
    // untouched register 6 at 8, and register 10 at 24.
    ASSERT_EQ(sent.size(), 32u);
    EXPECT_EQ(sent[0], 200.0f);
    EXPECT_EQ(sent[8], 0.0f) << "the gap holds what the registers held: zero";
    EXPECT_EQ(sent[24], 100.0f);
    EXPECT_EQ(sent[31], 107.0f);

    staged.device->Log().Clear();
    staged.staging->Commit();
    EXPECT_EQ(staged.device->Log().Size(), 0u) << "a commit with nothing written makes no call";
    staged.staging->GetDirtyRange(File::VERTEX_FLOAT, first, end);
    // With this empty form, taking the minimum and maximum with the next write gives just that
    // write: register 11 makes 11 to 12.
    EXPECT_EQ(first, 256u) << "an empty range starts at the register count";
    EXPECT_EQ(end, 0u);

    // Only the rewritten part goes up next time; the rest is kept.
    ASSERT_TRUE(staged.staging->SetVertexShaderConstantF(11, low.data(), 1));
    staged.staging->Commit();
    EXPECT_EQ(staged.device->Log().Texts(), (std::vector<std::string>{"SetVertexShaderConstantF(11, 1)"}));
    // Index 40 is the first float of register 10 (10 * 4). It keeps its value from the first write
    // although only register 11 was rewritten.
    EXPECT_EQ(static_cast<const float*>(staged.staging->GetRegisters(File::VERTEX_FLOAT))[40], 100.0f);
}

TEST(NiDX9ShaderConstantStaging, UploadsComeInFileOrder)
{
    Staged staged = MakeStaging();
    const std::vector<float> floats = Registers(1, 1.0f);
    // An integer register takes four ints and a boolean register one BOOL, so `ints` fills one
    // register and `bools` two.
    const int ints[4] = {1, 2, 3, 4};
    const BOOL bools[2] = {TRUE, FALSE};
    // The writes are deliberately out of order. The commit sends floats, then booleans, then
    // integers, with the vertex file before the pixel file in each pair, whatever the order of the
    // writes.
    ASSERT_TRUE(staged.staging->SetPixelShaderConstantI(2, ints, 1));
    ASSERT_TRUE(staged.staging->SetVertexShaderConstantI(3, ints, 1));
    ASSERT_TRUE(staged.staging->SetPixelShaderConstantB(5, bools, 2));
    ASSERT_TRUE(staged.staging->SetVertexShaderConstantB(0, bools, 1));
    ASSERT_TRUE(staged.staging->SetPixelShaderConstantF(7, floats.data(), 1));
    ASSERT_TRUE(staged.staging->SetVertexShaderConstantF(1, floats.data(), 1));
    staged.staging->Commit();
    EXPECT_EQ(staged.device->Log().Texts(),
              (std::vector<std::string>{"SetVertexShaderConstantF(1, 1)", "SetPixelShaderConstantF(7, 1)",
                                        "SetVertexShaderConstantB(0, 1)", "SetPixelShaderConstantB(5, 2)",
                                        "SetVertexShaderConstantI(3, 1)", "SetPixelShaderConstantI(2, 1)"}));
    EXPECT_EQ(staged.device->Log().Calls("SetPixelShaderConstantI")[0].DataAs<int>(), (std::vector<int>{1, 2, 3, 4}));
}

TEST(NiDX9ShaderConstantStaging, WritesBeyondAFileAreRefusedWhole)
{
    // Pixel shader 1.4 leaves 8 pixel float registers and no integer ones, so the limits are easy
    // to reach.
    Staged staged = MakeStaging(D3DCREATE_HARDWARE_VERTEXPROCESSING, [](D3DCAPS9& caps) {
        caps.PixelShaderVersion = D3DPS_VERSION(1, 4);
    });
    const int ints[4] = {1, 2, 3, 4};
    const std::vector<float> floats = Registers(2, 1.0f);
    EXPECT_FALSE(staged.staging->SetPixelShaderConstantI(0, ints, 1)) << "pixel shaders 1.x have no integer registers";
    // 7 + 2 = 9 is past the 8 registers, and the write is refused as a whole although register 7
    // itself exists.
    EXPECT_FALSE(staged.staging->SetPixelShaderConstantF(7, floats.data(), 2)) << "register 8 does not exist";
    // 6 + 2 = 8 ends exactly at the limit and is accepted.
    EXPECT_TRUE(staged.staging->SetPixelShaderConstantF(6, floats.data(), 2));
    // In 32 bits 0xFFFFFFFF + 2 wraps to 1, so a bounds check on the plain sum would let this
    // write through.
    EXPECT_FALSE(staged.staging->SetVertexShaderConstantF(0xFFFFFFFF, floats.data(), 2)) << "no wrap-around";
    staged.staging->Commit();
    // No vertex upload appears, so the refused vertex write left its range empty.
    EXPECT_EQ(staged.device->Log().Texts(), (std::vector<std::string>{"SetPixelShaderConstantF(6, 2)"}));
}

TEST(NiDX9ShaderConstantStaging, SoftwareVertexConstantsGoUpOnlyUnderSoftwareProcessing)
{
    // Mixed processing on a device that reports no hardware vertex constants: the staging then
    // takes the larger software register count.
    Staged staged = MakeStaging(D3DCREATE_MIXED_VERTEXPROCESSING, [](D3DCAPS9& caps) { caps.MaxVertexShaderConst = 0; });
    EXPECT_EQ(staged.staging->GetRegisterCount(File::VERTEX_FLOAT), File::SOFTWARE_VERTEX_FLOATS);
    EXPECT_TRUE(staged.staging->UsesSoftwareVertexConstants());
    const std::vector<float> floats = Registers(1, 1.0f);
    // Register 8000 lies far beyond the 256 of the hardware cases and is valid only with the
    // software count.
    ASSERT_TRUE(staged.staging->SetVertexShaderConstantF(8000, floats.data(), 1));
    ASSERT_TRUE(staged.staging->SetPixelShaderConstantF(0, floats.data(), 1));
    staged.staging->Commit();
    EXPECT_EQ(staged.device->Log().Texts(), (std::vector<std::string>{"SetPixelShaderConstantF(0, 1)"}))
        << "hardware processing: the vertex range is dropped";

    // The switch goes through the manager, and the commit follows its current mode. The log is
    // cleared afterwards so that only the commit's own calls are compared.
    staged.manager->SetSoftwareVertexProcessing(true);
    staged.device->Log().Clear();
    // The value has to be written again, because the earlier commit dropped the range without
    // sending it.
    ASSERT_TRUE(staged.staging->SetVertexShaderConstantF(8000, floats.data(), 1));
    staged.staging->Commit();
    EXPECT_EQ(staged.device->Log().Texts(), (std::vector<std::string>{"SetVertexShaderConstantF(8000, 1)"}));

    // Without software processing there is nothing to fall back on, so zero hardware constants
    // means zero registers.
    Staged hardware = MakeStaging(D3DCREATE_HARDWARE_VERTEXPROCESSING, [](D3DCAPS9& caps) {
        caps.MaxVertexShaderConst = 0;
    });
    EXPECT_EQ(hardware.staging->GetRegisterCount(File::VERTEX_FLOAT), 0u) << "pure hardware: no software registers";
}
