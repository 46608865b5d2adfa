// A binary shader on the platform's Direct3D 10 device from end to end: a saved shader description
// naming HLSL programs written beside it, loaded by the Direct3D 10 library, built for the current
// renderer (its programs compiled for shader model 4 by the platform's compiler and made by the
// platform's device), then one draw of a shape carrying it through the renderer: both device shaders
// bound, the vertex program's "$Globals" buffer sent to the device at its reflected slot holding the
// world-view-projection matrix, and the packed triangle drawn.
#include "D3D10RendererFixture.h"

#include "engine/d3d10/NSBD3D10ShaderLib.h"
#include "engine/d3d10/NiD3D10BinaryShader.h"
#include "engine/d3d10/NiD3D10ConstantBufferCache.h"
#include "engine/d3d10/NiD3D10ShaderProgramFactory.h"
#include "engine/main/geometry/NiTriShape.h"
#include "engine/main/math/NiBound.h"
#include "engine/main/render/NiShaderMappingTable.h"
#include "engine/material/NiSingleShaderMaterial.h"
#include "engine/shaderlib/NSBImplementation.h"
#include "engine/shaderlib/NSBRequirements.h"
#include "engine/shaderlib/NSBSelectionCriteria.h"
#include "engine/shaderlib/NSBShader.h"
#include "support/TempDir.h"
#include "support/engine/ShaderReportRecorder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

// In these version tokens the high word tells the kind of program and the low word holds the
// version, major byte first: 0x0400 is 4.0.
constexpr uint32_t kVS4 = 0xFFFE0400;
constexpr uint32_t kPS4 = 0xFFFF0400;
// Only the kind bits are set; the attribute type in the low bits stays 0.
constexpr uint32_t kPredefined = NiShaderConstantMap::KIND_PREDEFINED << NiShaderConstantMap::KIND_SHIFT;

// WorldViewProj is declared outside any cbuffer, so the HLSL compiler places it in the buffer it
// names "$Globals", which the test looks up by that name. The position is multiplied as a row
// vector, and matrices are packed by column unless told otherwise, so each 16-byte register holds
// one column.
const char kVertexSource[] =
    "float4x4 WorldViewProj;\n"
    "float4 main(float3 p : POSITION) : SV_Position { return mul(float4(p, 1), WorldViewProj); }\n";
// This program reads no constants, so the vertex program is the only one of the two that needs a
// buffer.
const char kPixelSource[] = "float4 main() : SV_Target { return float4(1, 0.5, 0, 1); }\n";

// "Flat": one implementation needing shader model 4 programs, positions only, one pass whose
// Direct3D 10 programs are "flat.vsh" and "flat.psh" (entry "main") with the world-view-projection
// matrix in the vertex program's map.
NSBShaderPtr FlatShader()
{
    NSBShaderPtr shader = new NSBShader;
    shader->SetName("Flat");
    // The name is the link between the two parts: SetPackingDef below picks this definition by the
    // same string, so both must change together.
    shader->GetPackingDef("Positions", true)->AddPackingEntry(0, 0, NiShaderDeclaration::SHADERPARAM_POSITION, 2, 0,
                                                              0, 0);
    NSBImplementation* implementation = shader->GetImplementation("Model4", true, 0);
    implementation->GetRequirements()->SetVSVersion(kVS4);
    implementation->GetRequirements()->SetPSVersion(kPS4);
    implementation->SetPackingDef("Positions");
    NSBPass* pass = implementation->GetPass(0, true);
    // A bare file name: the file is found through the program directory that the fixture
    // registers, and the test writes it there under the same name.
    pass->SetProgramFile(NSBPass::PROGRAM_VERTEX, NSBPass::FILE_D3D10, "flat.vsh");
    pass->SetProgramEntryPoint(NSBPass::PROGRAM_VERTEX, "main");
    pass->SetProgramShaderTarget(NSBPass::PROGRAM_VERTEX, "vs_4_0");
    pass->SetProgramFile(NSBPass::PROGRAM_PIXEL, NSBPass::FILE_D3D10, "flat.psh");
    pass->SetProgramEntryPoint(NSBPass::PROGRAM_PIXEL, "main");
    pass->SetProgramShaderTarget(NSBPass::PROGRAM_PIXEL, "ps_4_0");
    // No separate variable name is given, so the key itself is spelled exactly like the HLSL
    // variable. A float4x4 fills four registers, hence the 4.
    pass->GetVertexConstantMap(0)->AddEntry("WorldViewProj", kPredefined, NiShaderMappingTable::PREDEFINED_WORLD_VIEW_PROJ,
                                            0, 4, nullptr, 0, 0, nullptr, false);
    return shader;
}

class NSBD3D10DrawTest : public test::D3D10RendererFixture {
protected:
    // Runs after m_kDir has been made, so the folder exists when it is registered. The
    // capabilities include the 4.0 vertex and pixel versions that FlatShader requires.
    NSBD3D10DrawTest()
    {
        NSBSelectionCriteria capabilities;
        capabilities.vertex = {kVS4, 0xFFFE0100, kVS4};
        capabilities.pixel = {kPS4, 0xFFFF0100, kPS4};
        capabilities.user = {NSBSelectionCriteria::NO_USER_VERSION, NSBSelectionCriteria::NO_USER_VERSION,
                             NSBSelectionCriteria::NO_USER_VERSION};
        capabilities.platforms = 0x20;
        m_pkRenderer->SetShaderCapabilities(capabilities);
        // The directory list belongs to the factory and not to one test, so entries left by an
        // earlier test go first; otherwise a "flat.vsh" from another folder could be found.
        NiD3D10ShaderProgramFactory::RemoveAllProgramDirectories();
        NiD3D10ShaderProgramFactory::AddProgramDirectory(m_kDir.Narrow().c_str());
    }
    // The body of a destructor runs before the members are destroyed, so the factory forgets the
    // folder before m_kDir goes.
    ~NSBD3D10DrawTest() override { NiD3D10ShaderProgramFactory::RemoveAllProgramDirectories(); }

    test::TempDir m_kDir;
    test::ShaderReportRecorder m_kReports;
};

TEST_F(NSBD3D10DrawTest, TheBuiltShaderDrawsWithBothDeviceShadersAndTheMatrixInItsGlobalsBuffer)
{
    // Declared outside the inner block so that it outlives every shader, buffer and shape made
    // there. Without a platform device the test is skipped, because nothing below can be compiled
    // or drawn.
    test::RealDevice device(m_pkDevice);
    if (!device.Made()) {
        GTEST_SKIP() << device.Reason();
    }
    {
        // The block around these steps ends the life of the library, shader and shape pointers
        // before the factory's programs are removed after it.
        ASSERT_TRUE(FlatShader()->SaveBinary((m_kDir / "Flat.NSB").string().c_str(), false));
        m_kDir.WriteFile("flat.vsh", std::string(kVertexSource));
        m_kDir.WriteFile("flat.psh", std::string(kPixelSource));
        // The array below keeps only a pointer into this string, so the string needs a name and
        // must live until Create has returned.
        const std::string folder = m_kDir.Narrow();
        const char* folders[] = {folder.c_str()};
        NSBD3D10ShaderLibPtr library = NSBD3D10ShaderLib::Create(1, folders, false);
        ASSERT_NE(library, nullptr);

        NiPointer<NiD3D10BinaryShader> shader =
            static_cast<NiD3D10BinaryShader*>(library->GetShader(m_pkRenderer.get(), "Flat", 0xFFFFFFFF));
        ASSERT_NE(shader, nullptr);
        // The message indexes the first text, which is fine with an empty list: gtest evaluates
        // the streamed part only when the expectation fails.
        EXPECT_TRUE(m_kReports.GetTexts().empty()) << "compiled without a report: " << m_kReports.GetTexts()[0];
        ASSERT_EQ(shader->GetPassCount(), 1u);
        NiD3D10Pass* pass = shader->GetPass(0);
        NiD3D10VertexShader* vertexProgram = pass->GetVertexShader();
        NiD3D10PixelShader* pixelProgram = pass->GetPixelShader();
        ASSERT_NE(vertexProgram, nullptr);
        ASSERT_NE(pixelProgram, nullptr);
        ASSERT_NE(vertexProgram->GetShader(), nullptr) << "made by the platform's device";
        ASSERT_NE(pixelProgram->GetShader(), nullptr);
        EXPECT_EQ(m_pkDevice->Log().Count("CreateVertexShader"), 1u);
        EXPECT_EQ(m_pkDevice->Log().Count("CreatePixelShader"), 1u);
        // Starts at the buffer count, which is no valid index and so means "not found". With one
        // buffer named "$Globals" it becomes 0 and passes the check 0 < 1; without a match it
        // stays 1 and the check fails.
        uint32_t globals = vertexProgram->GetConstantBufferCount();
        for (uint32_t i = 0; i < vertexProgram->GetConstantBufferCount(); ++i) {
            if (std::strcmp(vertexProgram->GetConstantBufferName(i).CStr(), "$Globals") == 0) {
                globals = i;
            }
        }
        ASSERT_LT(globals, vertexProgram->GetConstantBufferCount()) << "the vertex program reflects $Globals";

        // One draw of a shape carrying the shader: the camera's matrices, the shape's world, the renderer's
        // pass over the packed triangle.
        SetKnownMatrices();
        // Three vertices with positions only and one triangle over the indices 0, 1, 2. The stride
        // of 12 bytes, the 16-bit index format and the index count of 3 expected below all follow
        // from this.
        NiPointer<NiTriShape> shape = new NiTriShape(new NiTriShapeData(
            3, test::EngineArray(test::Positions(3)), nullptr, nullptr, nullptr, 0, 0, 1,
            test::EngineArray<uint16_t>({0, 1, 2})));
        // The local transform is set before Update, which carries it into the world transform; set
        // afterwards, it would be missing from the matrix compared at the end.
        shape->SetTranslate(NiPoint3(1.0f, 2.0f, 3.0f));
        shape->SetScale(2.0f);
        shape->Update(0.0f);
        shape->RefreshPropertyState();
        shape->RefreshEffectState();
        shape->AddMaterial(NiSingleShaderMaterial::CreateFromShader(shader, true), shader->GetImplementation());
        // The draw goes through the shape's active shader, so this makes sure it is the very
        // object whose programs are compared below.
        ASSERT_EQ(shape->GetActiveShader(), shader.Get());
        // Drops the calls made while the shader was built, so the counts below cover the draw
        // alone.
        m_pkDevice->Log().Clear();
        shape->RenderImmediate(m_pkRenderer.get());

        const std::vector<test::D3D9Call> vertexBinds = m_pkDevice->Log().Calls("VSSetShader");
        const std::vector<test::D3D9Call> pixelBinds = m_pkDevice->Log().Calls("PSSetShader");
        ASSERT_EQ(vertexBinds.size(), 1u);
        ASSERT_EQ(pixelBinds.size(), 1u);
        // The log stores arguments as integers, so the shader pointer is converted the same way
        // before the comparison.
        EXPECT_EQ(vertexBinds[0].args[0], test::D3D9Arg(vertexProgram->GetShader()));
        EXPECT_EQ(pixelBinds[0].args[0], test::D3D9Arg(pixelProgram->GetShader()));

        // "$Globals" reaches the device at the slot the vertex program reflects, before the draw.
        const std::vector<test::D3D9Call> constantBinds = m_pkDevice->Log().Calls("VSSetConstantBuffers");
        ASSERT_EQ(constantBinds.size(), 1u);
        // The arguments are the start slot and the number of buffers: one buffer at the slot with
        // the index found above.
        EXPECT_EQ(constantBinds[0].args, (std::vector<int64_t>{int64_t(globals), 1}));
        ASSERT_EQ(constantBinds[0].DataAs<ID3D10Buffer*>().size(), 1u);
        ID3D10Buffer* sent = constantBinds[0].DataAs<ID3D10Buffer*>()[0];
        // The buffer sent must be the one the renderer's cache keeps for this program type and
        // slot, not merely some buffer of the right size.
        EXPECT_EQ(sent, m_pkRenderer->GetConstantBufferCache()->GetBuffer(NiGPUProgram::PROGRAM_VERTEX, globals));

        // The draw: the packed triangle's layout, buffers and its three indices.
        const std::vector<test::D3D9Call> draws = m_pkDevice->Log().Calls("DrawIndexed");
        ASSERT_EQ(draws.size(), 1u);
        // Index count 3, first index 0, base vertex 0.
        EXPECT_EQ(draws[0].args, (std::vector<int64_t>{3, 0, 0}));
        const std::vector<test::D3D9Call> layouts = m_pkDevice->Log().Calls("IASetInputLayout");
        ASSERT_EQ(layouts.size(), 1u);
        EXPECT_NE(layouts[0].args[0], 0);
        const std::vector<test::D3D9Call> topologies = m_pkDevice->Log().Calls("IASetPrimitiveTopology");
        ASSERT_EQ(topologies.size(), 1u);
        EXPECT_EQ(topologies[0].args[0], D3D10_PRIMITIVE_TOPOLOGY_TRIANGLELIST);
        const std::vector<test::D3D9Call> vertexBuffers = m_pkDevice->Log().Calls("IASetVertexBuffers");
        ASSERT_EQ(vertexBuffers.size(), 1u);
        // Start slot 0 and one buffer, so all the vertex data comes from a single stream.
        EXPECT_EQ(vertexBuffers[0].args, (std::vector<int64_t>{0, 1}));
        // The recorded data holds the buffer pointer first and its stride second: three floats of
        // 4 bytes make 12.
        const std::vector<int64_t> streams = vertexBuffers[0].DataAs<int64_t>();
        ASSERT_EQ(streams.size(), 3u);
        EXPECT_NE(streams[0], 0) << "the packed positions";
        EXPECT_EQ(streams[1], 12) << "three floats per vertex";
        const std::vector<test::D3D9Call> indexBuffers = m_pkDevice->Log().Calls("IASetIndexBuffer");
        ASSERT_EQ(indexBuffers.size(), 1u);
        EXPECT_NE(indexBuffers[0].args[0], 0);
        EXPECT_EQ(indexBuffers[0].args[1], DXGI_FORMAT_R16_UINT);
        const std::vector<std::string> order = m_pkDevice->Log().Texts();
        // Gives the position of the first logged call whose text begins with the name; rfind from
        // position 0 can match only at the start. A name that is not found gives the size of the
        // log, but both names used below were already counted once each.
        const auto first = [&](const char* name) {
            return std::find_if(order.begin(), order.end(),
                                [&](const std::string& text) { return text.rfind(name, 0) == 0; }) -
                   order.begin();
        };
        EXPECT_LT(first("VSSetConstantBuffers"), first("DrawIndexed")) << "the constants before the draw";

        ID3D10Buffer* bound0 = sent;
        ASSERT_NE(bound0, nullptr) << "$Globals at its reflected slot";
        D3D10_BUFFER_DESC desc = {};
        bound0->GetDesc(&desc);
        // The matrix takes 16 floats of 4 bytes, 64 in all; a smaller buffer would make the memcpy
        // below read past its end.
        ASSERT_GE(desc.ByteWidth, 64u);
        // Direct3D 10 lets the CPU read only staging resources, so the contents are copied into
        // one first. It has the same byte width because CopyResource needs matching sizes, and no
        // bind flags because a staging buffer cannot be bound.
        D3D10_BUFFER_DESC stagingDesc = {desc.ByteWidth, D3D10_USAGE_STAGING, 0, D3D10_CPU_ACCESS_READ, 0};
        ID3D10Buffer* staging = nullptr;
        ASSERT_EQ(m_pkDevice->CreateBuffer(&stagingDesc, nullptr, &staging), S_OK);
        m_pkDevice->CopyResource(staging, bound0);
        void* mapped = nullptr;
        // Map without the do-not-wait flag returns once the copy queued above has finished, so the
        // bytes read are the final ones.
        ASSERT_EQ(staging->Map(D3D10_MAP_READ, 0, &mapped), S_OK);
        float copied[16];
        std::memcpy(copied, mapped, sizeof(copied));
        staging->Unmap();
        staging->Release();

        // World (scale 2, moved by (1, 2, 3)) x view (moved by (5, 6, 7)) x projection, transposed for the
        // program's column-major matrix.
        const float product[16] = {4, 0, 0, 12, 0, 6, 0, 24, 0, 0, 2, 9, 0, 0, 2, 10};
        EXPECT_EQ(std::vector<float>(copied, copied + 16), std::vector<float>(product, product + 16));
    }
    // The factory's programs hold the platform's shaders and reflections: they go while the runtime is
    // still loaded.
    NiD3D10ShaderProgramFactory::RemoveAllPrograms();
}

} // namespace
