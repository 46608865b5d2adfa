// Binding a constant map's buffer into the renderer's per-stage constant-buffer slots.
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
