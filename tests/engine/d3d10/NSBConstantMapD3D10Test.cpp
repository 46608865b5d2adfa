// Constant maps of binary shaders turned into the Direct3D 10 renderer's constant maps: the main
// entries then the D3D10 ones, keys cut at "@@", maps of another program type refused, and a
// failing entry reported while the others still go in.
#include "D3D10RendererFixture.h"

#include "engine/d3d10/NiD3D10ShaderConstantMap.h"
#include "engine/shaderlib/NSBConstantMap.h"
#include "support/engine/ShaderReportRecorder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Map = NiShaderConstantMap;

// The kind goes into the bits from KIND_SHIFT up and the attribute type into the bits below, so
// the type must stay under 1 << KIND_SHIFT or the OR would change the kind.
constexpr uint32_t Flags(uint32_t kind, uint32_t attributeType)
{
    return (kind << Map::KIND_SHIFT) | attributeType;
}

// Reads the keys by index, so a comparison with the result checks the order of the entries as well
// as which ones are there.
std::vector<std::string> Keys(const NiD3D10ShaderConstantMap& map)
{
    std::vector<std::string> keys;
    for (uint32_t i = 0; i < map.GetEntryCount(); ++i) {
        keys.push_back(map.GetEntryAtIndex(i)->GetKey().CStr());
    }
    return keys;
}

class NSBConstantMapD3D10 : public test::D3D10RendererFixture {
protected:
    test::ShaderReportRecorder m_kReports;
    const uint32_t m_uiPredefined = Flags(Map::KIND_PREDEFINED, 0);
};

TEST_F(NSBConstantMapD3D10, MainEntriesGoFirstThenTheD3D10OnesAndOtherPlatformsNever)
{
    NSBConstantMap map(NSBConstantMap::PROGRAM_GEOMETRY);
    // The Direct3D 10 entry is added before the main one, so the expected order World, FogColor
    // can only come from the conversion and not from the order of insertion.
    map.AddPlatformSpecificEntry(NSBConstantMap::PLATFORM_D3D10, "FogColor", m_uiPredefined, 0, 3, 1, nullptr, 0, 0,
                                 nullptr, false);
    map.AddEntry("World", m_uiPredefined, 0, 0, 4, "g_World", 0, 0, nullptr, false);
    // An entry for the Direct3D 9 platform: the exact list of two keys below fails if it gets
    // through.
    map.AddPlatformSpecificEntry(NSBConstantMap::PLATFORM_DX9, "EyePos", m_uiPredefined, 0, 10, 1, nullptr, 0, 0,
                                 nullptr, false);

    NiPointer<NiD3D10ShaderConstantMap> converted = map.GetD3D10GeometryConstantMap(nullptr);

    ASSERT_NE(converted, nullptr);
    EXPECT_EQ(converted->GetProgramType(), NSBConstantMap::PROGRAM_GEOMETRY);
    EXPECT_EQ(Keys(*converted), (std::vector<std::string>{"World", "FogColor"}));
    EXPECT_STREQ(converted->GetEntry("World")->GetVariableName(), "g_World");
    EXPECT_TRUE(m_kReports.GetReports().empty());
}

TEST_F(NSBConstantMapD3D10, TheMapSeesKeysCutAtTheMarker)
{
    NSBConstantMap map(NSBConstantMap::PROGRAM_PIXEL);
    const float colour[4] = {1, 0.5f, 0.25f, 1};
    // The marker and what follows it are dropped from the key, so "Light@@2" has to arrive as
    // "Light".
    map.AddEntry("Light@@2", Flags(Map::KIND_CONSTANT, 0), 0, 0, 1, nullptr, 16, 16, colour, true);

    NiPointer<NiD3D10ShaderConstantMap> converted = map.GetD3D10PixelConstantMap(nullptr);

    ASSERT_NE(converted, nullptr);
    EXPECT_EQ(Keys(*converted), (std::vector<std::string>{"Light"}));
}

TEST_F(NSBConstantMapD3D10, OnlyAMapOfTheAskedProgramTypeWithEntriesConverts)
{
    NSBConstantMap vertex(NSBConstantMap::PROGRAM_VERTEX);
    vertex.AddEntry("World", m_uiPredefined, 0, 0, 4, nullptr, 0, 0, nullptr, false);
    EXPECT_EQ(vertex.GetD3D10PixelConstantMap(nullptr), nullptr) << "a vertex map asked for pixels";
    EXPECT_EQ(vertex.GetD3D10GeometryConstantMap(nullptr), nullptr);
    EXPECT_NE(vertex.GetD3D10VertexConstantMap(nullptr), nullptr);
    // The program type matches here, so the missing entries alone make the result null.
    EXPECT_EQ(NSBConstantMap(NSBConstantMap::PROGRAM_VERTEX).GetD3D10VertexConstantMap(nullptr), nullptr)
        << "no entries";

    // The same map converted a few lines above, so the null now comes from the missing renderer
    // alone. This step stays last because m_pkRenderer is empty from here on.
    m_pkRenderer.reset();
    EXPECT_EQ(vertex.GetD3D10VertexConstantMap(nullptr), nullptr) << "no current renderer";
}

TEST_F(NSBConstantMapD3D10, AnAttributeTheShaderDoesNotKnowIsReportedAndSkipped)
{
    NSBConstantMap map(NSBConstantMap::PROGRAM_VERTEX);
    // The failing entry goes in before the good one: World in the result shows that the conversion
    // carried on after the failure instead of stopping at it.
    map.AddEntry("Missing", Flags(Map::KIND_ATTRIBUTE, 0), 0, 0, 1, nullptr, 0, 0, nullptr, false);
    map.AddEntry("World", m_uiPredefined, 0, 0, 4, nullptr, 0, 0, nullptr, false);

    NiPointer<NiD3D10ShaderConstantMap> converted = map.GetD3D10VertexConstantMap(nullptr);

    ASSERT_NE(converted, nullptr);
    EXPECT_EQ(Keys(*converted), (std::vector<std::string>{"World"}));
    // The two adjacent literals form one string, so this expects a single report whose text spans
    // two lines.
    EXPECT_EQ(m_kReports.GetTexts(), (std::vector<std::string>{"* ERROR: NSBD3D10ConstantMap::GetVertexConstantMap\n"
                                                               "    Failed processing of entry Missing\n"}));
    // Stops the test unless there is exactly one report, since the lines below index the first
    // one.
    ASSERT_EQ(m_kReports.GetReports().size(), 1u);
    EXPECT_EQ(m_kReports.GetReports()[0].code, 1u);
    EXPECT_EQ(m_kReports.GetReports()[0].extraCode, 1u);
}

} // namespace
