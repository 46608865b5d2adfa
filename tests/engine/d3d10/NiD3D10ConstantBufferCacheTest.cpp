// Binding a constant map's buffer into the renderer's per-stage constant-buffer slots, and sending the
// changed slots to the device.
#include "D3D10RendererFixture.h"

#include "engine/d3d10/NiD3D10ConstantBufferCache.h"
#include "engine/d3d10/NiD3D10ShaderConstantMap.h"
#include "engine/d3d10/NiD3D10VertexShader.h"
#include "support/d3d10/ScriptedShaderReflection.h"

#include <gtest/gtest.h>

namespace {

class NiD3D10ConstantBufferCacheTest : public test::D3D10RendererFixture {
protected:
    NiD3D10ConstantBufferCacheTest()
    {
        test::ScriptedShaderReflection* reflection = test::ScriptedShaderReflection::Create();
        reflection->AddBuffer("Lights", 16);
        reflection->AddBuffer("$Globals", 16);
        m_spProgram = new NiD3D10VertexShader(nullptr, nullptr);
        m_spProgram->SetShaderReflection(reflection, true);
        reflection->Release();
    }

    // A vertex-stage map with one constant, filled once so that it has its buffer.
    NiD3D10ShaderConstantMapPtr FilledMap(const char* bufferName)
    {
        NiD3D10ShaderConstantMapPtr map = new NiD3D10ShaderConstantMap(0);
        const float value[4] = {1, 2, 3, 4};
        EXPECT_EQ(map->InsertEntry("value", 0x10000000u, 0, 0, 0, nullptr, 16, 16, value, true), 0u);
        map->SetBufferName(bufferName);
        EXPECT_EQ(map->UpdateConstantBuffer({}), 0u);
        return map;
    }

    NiD3D10ConstantBufferCache& Cache() { return *m_pkRenderer->GetConstantBufferCache(); }

    NiPointer<NiD3D10VertexShader> m_spProgram;
};

TEST_F(NiD3D10ConstantBufferCacheTest, ANamelessMapBindsAtTheGlobalsBuffer)
{
    NiD3D10ShaderConstantMapPtr map = FilledMap(nullptr);
    ID3D10Buffer* buffer = map->GetBufferHolder()->m_spStream->GetBuffer();
    Cache().BindConstantMap(m_spProgram, map);

    EXPECT_EQ(Cache().GetBuffer(0, 1), buffer) << "$Globals is the program's second buffer";
    EXPECT_EQ(Cache().GetBuffer(0, 0), nullptr);
    EXPECT_EQ(Cache().GetBuffer(1, 1), nullptr) << "only the program's stage";
}

TEST_F(NiD3D10ConstantBufferCacheTest, ANamedMapBindsAtItsBufferAndAnUnknownNameBindsNothing)
{
    NiD3D10ShaderConstantMapPtr lights = FilledMap("Lights");
    NiD3D10ShaderConstantMapPtr unknown = FilledMap("Shadows");
    Cache().BindConstantMap(m_spProgram, lights);
    Cache().BindConstantMap(m_spProgram, unknown);

    EXPECT_EQ(Cache().GetBuffer(0, 0), lights->GetBufferHolder()->m_spStream->GetBuffer());
    EXPECT_EQ(Cache().GetBuffer(0, 1), nullptr);
}

TEST_F(NiD3D10ConstantBufferCacheTest, AMapWithoutBufferBindsNothing)
{
    NiD3D10ShaderConstantMapPtr empty = new NiD3D10ShaderConstantMap(0);
    Cache().BindConstantMap(m_spProgram, empty);
    Cache().BindConstantMap(nullptr, empty);
    EXPECT_EQ(Cache().GetBuffer(0, 1), nullptr);
}

} // namespace

namespace {

// A draw sends the device each slot whose buffer changed, at its slot, once; an unchanged table sends
// nothing, and without a device nothing is sent (the slots wait for the next draw with one).
TEST_F(NiD3D10ConstantBufferCacheTest, ADrawSendsEachChangedSlotOnceAtItsSlot)
{
    NiD3D10ShaderConstantMapPtr lights = FilledMap("Lights");
    NiD3D10ShaderConstantMapPtr globals = FilledMap(nullptr);
    Cache().BindConstantMap(m_spProgram, lights);
    Cache().BindConstantMap(m_spProgram, globals);
    Cache().SendToDevice(nullptr);
    m_pkDevice->Log().Clear();

    Cache().SendToDevice(m_pkDevice);
    EXPECT_EQ(m_pkDevice->Log().Texts(),
              (std::vector<std::string>{"VSSetConstantBuffers(0, 1)", "VSSetConstantBuffers(1, 1)"}));
    const std::vector<test::D3D9Call> calls = m_pkDevice->Log().Calls("VSSetConstantBuffers");
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].DataAs<ID3D10Buffer*>(), (std::vector<ID3D10Buffer*>{Cache().GetBuffer(0, 0)}));
    EXPECT_EQ(calls[1].DataAs<ID3D10Buffer*>(), (std::vector<ID3D10Buffer*>{Cache().GetBuffer(0, 1)}));

    m_pkDevice->Log().Clear();
    Cache().BindConstantMap(m_spProgram, globals); // the same buffer again
    Cache().SendToDevice(m_pkDevice);
    EXPECT_EQ(m_pkDevice->Log().Size(), 0u) << "nothing changed";
}

} // namespace
