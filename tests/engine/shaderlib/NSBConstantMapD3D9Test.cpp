// Constant maps of binary shaders turned into the Direct3D 9 renderer's constant maps: which maps
// convert, the order of the entries, keys cut at "@@", attribute values from the shader information,
// global constants read live, and copies that outlive the binary shader.
#include "engine/shaderlib/NSBConstantMap.h"

#include "engine/dx9/CsGBDX9Renderer.h"
#include "engine/dx9/NiD3DShaderConstantMap.h"
#include "engine/dx9/NiD3DVertexShader.h"
#include "engine/main/math/NiBound.h"
#include "engine/main/render/NiShaderAttributeInfo.h"
#include "engine/main/render/NiShaderRegistry.h"
#include "engine/main/math/NiTransform.h"
#include "engine/shaderlib/NSBShader.h"
#include "engine/shaderlib/NiShaderInfo.h"
#include "support/engine/ShaderReportRecorder.h"
#include "support/TestWindow.h"
#include "support/engine/TestRenderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace {

using Map = NiD3DShaderConstantMap;
using Info = NiShaderAttributeInfo;

// Packs a constant's kind above its attribute type. The type is not masked, so it has to fit below
// KIND_SHIFT or it would change the kind. Predefined entries here pass type 0 and leave the type
// for the conversion to fill in.
constexpr uint32_t Flags(uint32_t kind, uint32_t attributeType)
{
    return (kind << Map::KIND_SHIFT) | attributeType;
}

// A vertex program that keeps the first register of each value a map sets, by key.
class RecordingProgram : public NiD3DVertexShader {
public:
    // Null goes to the base class, because the tests that record values run without a Direct3D 9
    // renderer.
    RecordingProgram() : NiD3DVertexShader(nullptr) {}

    // Stands in for the upload of a register. A value handed in by the map wins over the entry's
    // own data, and the result is true so that the map sees no failure.
    bool SetShaderConstant(NiShaderConstantEntry* entry, const void* value, uint32_t) override
    {
        const void* source = value ? value : entry->GetData();
        // Indexing by key creates the slot or reuses it, so of two entries under one key only the
        // last one set is kept.
        std::vector<float>& first = m_kSet[entry->GetKey().CStr()];
        // Four zeros first, so a short value has a defined tail: 8 bytes of data give two floats
        // and then two zeros.
        first.assign(4, 0.0f);
        if (source) {
            // A value handed in is taken to hold at least one full register of 16 bytes, since its
            // size is not looked at. The entry's own data is capped by its size: 32 bytes give the
            // first 16, 8 bytes give 8.
            std::memcpy(first.data(), source, value ? 16 : std::min<uint32_t>(16, entry->GetDataSize()));
        }
        return true;
    }

    std::map<std::string, std::vector<float>> m_kSet;
};

// The first register of every value the map sets (entries that fail set nothing).
std::map<std::string, std::vector<float>> SetAll(Map& map)
{
    // A new program for each call keeps values of an earlier call out of the result. The render
    // state arguments are null or default, so this suits entries that carry or refer to their own
    // data, such as the constant and global ones below.
    RecordingProgram program;
    map.SetShaderConstants(&program, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, NiTransform(), NiBound(), 0,
                           false);
    return program.m_kSet;
}

std::vector<std::string> Keys(const Map& map)
{
    std::vector<std::string> keys;
    for (uint32_t i = 0; i < map.GetEntryCount(); ++i) {
        const NiShaderConstantEntry* entry = map.GetEntryAt(i);
        // A std::string cannot be made from a null pointer, so a missing entry or a null key is
        // listed as an empty string.
        keys.push_back(entry && entry->GetKey().CStr() ? entry->GetKey().CStr() : "");
    }
    return keys;
}

std::vector<unsigned char> Bytes(const NiShaderConstantEntry& entry)
{
    // An entry without a value has null data and gives an empty vector. Otherwise the length comes
    // from the entry's size alone, with no terminator added or dropped.
    const auto* data = static_cast<const unsigned char*>(entry.GetData());
    return data ? std::vector<unsigned char>(data, data + entry.GetDataSize()) : std::vector<unsigned char>{};
}

// A renderer is current (one that is not the Direct3D 9 renderer: the maps are made unbound), and
// the reports of the conversion are recorded (the recorder's registry also keeps the global
// constants).
class NSBConstantMapD3D9 : public testing::Test {
protected:
    // Declared before the renderer, so it is built first and destroyed last: the renderer is
    // released while the recorder and its registry still exist.
    test::ShaderReportRecorder m_kReports;
    NiPointer<test::TestRenderer> m_spRenderer = new test::TestRenderer;
};

} // namespace

// Separates the two kinds of "nothing". A null result means the wrong program type, no entries at
// all, or no current renderer; an empty map means there were entries but none of them was for
// Direct3D 9.
TEST_F(NSBConstantMapD3D9, OnlyAMapOfTheAskedProgramWithEntriesConverts)
{
    NSBConstantMap vertex(NSBConstantMap::PROGRAM_VERTEX);
    EXPECT_EQ(vertex.GetVertexConstantMap(nullptr), nullptr) << "no entries in any list";

    // An entry in any platform list is enough to get past the check for an empty map, even though
    // the conversion then passes over it.
    vertex.AddPlatformSpecificEntry(NSBConstantMap::PLATFORM_XENON, "FogColor", Flags(Map::KIND_PREDEFINED, 0), 0, 0,
                                    1, nullptr, 0, 0, nullptr, false);
    NiPointer<Map> converted = vertex.GetVertexConstantMap(nullptr);
    ASSERT_NE(converted, nullptr) << "entries of other platforms still give a map";
    EXPECT_EQ(converted->GetEntryCount(), 0u) << "but an empty one";
    EXPECT_EQ(converted->GetProgramType(), NSBConstantMap::PROGRAM_VERTEX);
    EXPECT_EQ(converted->GetD3DRenderer(), nullptr) << "the current renderer is not the Direct3D 9 one";
    EXPECT_EQ(vertex.GetPixelConstantMap(nullptr), nullptr);
    EXPECT_EQ(vertex.GetGeometryConstantMap(nullptr), nullptr);

    NSBConstantMap pixel(NSBConstantMap::PROGRAM_PIXEL);
    pixel.AddEntry("FogColor", Flags(Map::KIND_PREDEFINED, 0), 0, 0, 1, nullptr, 0, 0, nullptr, false);
    EXPECT_EQ(pixel.GetVertexConstantMap(nullptr), nullptr) << "a pixel map asked for a vertex map";
    converted = pixel.GetPixelConstantMap(nullptr);
    ASSERT_NE(converted, nullptr);
    EXPECT_EQ(converted->GetProgramType(), NSBConstantMap::PROGRAM_PIXEL);
    EXPECT_EQ(Keys(*converted), std::vector<std::string>{"FogColor"});

    NSBConstantMap geometry(NSBConstantMap::PROGRAM_GEOMETRY);
    geometry.AddEntry("FogColor", Flags(Map::KIND_PREDEFINED, 0), 0, 0, 1, nullptr, 0, 0, nullptr, false);
    EXPECT_EQ(geometry.GetGeometryConstantMap(nullptr), nullptr) << "Direct3D 9 has no geometry programs";
    EXPECT_EQ(geometry.GetVertexConstantMap(nullptr), nullptr);

    // Has to come last, as the conversions above need a current renderer. The same pixel map that
    // converted a moment ago now gives null, and without a report.
    m_spRenderer = nullptr;
    EXPECT_EQ(pixel.GetPixelConstantMap(nullptr), nullptr) << "no current renderer";
    EXPECT_TRUE(m_kReports.GetReports().empty());
}

// The entries are added in another order than the expected one: the DX9 entry comes before the
// main one, yet ends up behind it. The order of the lists decides, not the order of the calls.
TEST_F(NSBConstantMapD3D9, MainEntriesGoFirstThenTheDX9OnesAndOtherPlatformsNever)
{
    NSBConstantMap map;
    const uint32_t predefined = Flags(Map::KIND_PREDEFINED, 0);
    // The platforms are a mask. The DX9 bit is enough for the conversion to take the entry,
    // whatever other bits are set beside it.
    map.AddPlatformSpecificEntry(NSBConstantMap::PLATFORM_DX9 | NSBConstantMap::PLATFORM_D3D10, "FogColor", predefined,
                                 0, 3, 1, nullptr, 0, 0, nullptr, false);
    map.AddEntry("World", predefined, 0, 0, 4, "g_World", 0, 0, nullptr, false);
    map.AddPlatformSpecificEntry(NSBConstantMap::PLATFORM_PS3, "time", predefined, 0, 9, 1, nullptr, 0, 0, nullptr,
                                 false);
    map.AddPlatformSpecificEntry(NSBConstantMap::PLATFORM_XENON, "EyePos", predefined, 0, 10, 1, nullptr, 0, 0,
                                 nullptr, false);
    NiPointer<Map> converted = map.GetVertexConstantMap(nullptr);
    ASSERT_NE(converted, nullptr);
    EXPECT_EQ(Keys(*converted), (std::vector<std::string>{"World", "FogColor"}));
    const NiShaderConstantEntry* world = converted->GetEntry("World");
    EXPECT_EQ(world->GetKind(), Map::KIND_PREDEFINED);
    EXPECT_EQ(world->GetAttributeType(), Info::ATTRIB_TYPE_MATRIX4) << "the map resolved the predefined value";
    EXPECT_EQ(world->GetShaderRegister(), 0u);
    EXPECT_STREQ(world->GetVariableName(), "g_World");
    EXPECT_EQ(converted->GetEntry("FogColor")->GetShaderRegister(), 3u);
    EXPECT_TRUE(m_kReports.GetReports().empty());
}

// The binary map compares whole keys, so it accepts all three entries. The renderer's map compares
// what is left before the marker together with the extra value: Sun gives WorldDirection with 0,
// Lamp gives WorldDirection with 1, and Again gives WorldDirection with 0, which is taken.
TEST_F(NSBConstantMapD3D9, KeysDifferingOnlyAfterTheMarkerGiveTwoEntriesUnderTheCutKey)
{
    NSBConstantMap map;
    // All three entries share these flags, so only the key and the extra value can tell them
    // apart.
    const uint32_t pointLight = Flags(Map::KIND_OBJECT, Info::ATTRIB_TYPE_POINT4) | (2 << 8);
    ASSERT_TRUE(map.AddEntry("WorldDirection@@Sun", pointLight, 0, 10, 1, "g_SunDir", 0, 0, nullptr, false));
    ASSERT_TRUE(map.AddEntry("WorldDirection@@Lamp", pointLight, 1, 11, 1, "g_LampDir", 0, 0, nullptr, false));
    // Cut, this one is the first entry again: the renderer's map refuses the duplicate.
    ASSERT_TRUE(map.AddEntry("WorldDirection@@Again", pointLight, 0, 12, 1, nullptr, 0, 0, nullptr, false));

    NiPointer<Map> converted = map.GetVertexConstantMap(nullptr);
    ASSERT_NE(converted, nullptr);
    EXPECT_EQ(Keys(*converted), (std::vector<std::string>{"WorldDirection", "WorldDirection"}));
    // Fetched by index, because the two entries have the same key and a lookup by key cannot
    // choose between them.
    const NiShaderConstantEntry* lamp = converted->GetEntryAt(1);
    EXPECT_EQ(converted->GetEntryAt(0)->GetExtra(), 0u);
    EXPECT_EQ(lamp->GetExtra(), 1u);
    EXPECT_EQ(lamp->GetKind(), Map::KIND_OBJECT);
    EXPECT_EQ(lamp->GetShaderRegister(), 11u);
    EXPECT_STREQ(lamp->GetVariableName(), "g_LampDir");
    // The full key is gone from the converted map, but the report still uses it, so the message
    // shows which of the similar entries was refused.
    EXPECT_EQ(converted->GetEntry("WorldDirection@@Sun"), nullptr);
    EXPECT_EQ(m_kReports.GetTexts(), std::vector<std::string>{"* ERROR: NSBConstantMap::GetVertexConstantMap\n"
                                                             "    Failed processing of entry WorldDirection@@Again\n"});
}

// The conversion finds an attribute by the entry's key and takes the value, size and stride from
// it. The cases cover values whose stored form differs from what was set, such as colors, strings
// and matrices.
TEST_F(NSBConstantMapD3D9, AttributeEntriesTakeACopyOfTheAttributesCurrentValue)
{
    NiShaderInfoPtr info = new NiShaderInfo;
    // The attribute is handed to the shader information first and gets its value afterwards
    // through the returned pointer, so the conversion has to read the value at the time it runs.
    const auto add = [&](const char* name) {
        NiShaderAttributeInfo* attribute = new NiShaderAttributeInfo;
        attribute->SetName(name);
        info->AddAttributeInfo(attribute);
        return attribute;
    };
    // Three floats go in and four come out: the color is stored as 16 bytes with 1.0 as its fourth
    // component.
    add("Tint")->SetColor(NiColor(0.25f, 0.5f, 0.75f));
    add("Lit")->SetBool(true);
    add("Base")->SetTexture(2, "stone.dds");
    // A null string is still a valid attribute. Its entry converts with size 0 and owns nothing,
    // instead of being reported as failed.
    add("Label")->SetString(nullptr);
    const float elements[6] = {1, 2, 3, 4, 5, 6};
    // Two elements of 12 bytes each make 24 bytes, and the stride is that of a whole element, 12,
    // not of a float.
    add("Offsets")->SetArray(elements, Info::ATTRIB_TYPE_POINT3, 12, 2);
    NiMat3 basis;
    // Only the middle row is set, and only that row is checked: its x, y and z land at floats 3, 4
    // and 5 of the copied matrix.
    basis.SetRow(1, NiPoint3(4, 5, 6));
    add("Basis")->SetMatrix3(basis);
    add("Count")->SetUnsignedInt(7);
    add("Scale")->SetPoint2(NiPoint2(3, 4));

    struct Case {
        const char* key;
        uint32_t type;
        uint32_t size;
        uint32_t stride;
    };
    // Sizes are in bytes: nine floats for the matrix make 36, two for the point make 8, and the
    // nine characters of "stone.dds" make 9. The order matters too, as the converted entries are
    // compared by index.
    const Case cases[] = {
        {"Tint", Info::ATTRIB_TYPE_COLOR, 16, 4},   {"Lit", Info::ATTRIB_TYPE_BOOL, 1, 1},
        {"Base", Info::ATTRIB_TYPE_TEXTURE, 9, 1},  {"Label", Info::ATTRIB_TYPE_STRING, 0, 1},
        {"Offsets", Info::ATTRIB_TYPE_ARRAY, 24, 12}, {"Basis", Info::ATTRIB_TYPE_MATRIX3, 36, 4},
        {"Count", Info::ATTRIB_TYPE_UNSIGNEDINT, 4, 4}, {"Scale", Info::ATTRIB_TYPE_POINT2, 8, 4},
    };
    NSBConstantMap map(NSBConstantMap::PROGRAM_PIXEL);
    for (const Case& c : cases) {
        // No data and size 0 are given on purpose, so whatever the converted entry holds can only
        // have come from the shader information.
        map.AddEntry(c.key, Flags(Map::KIND_ATTRIBUTE, c.type), 0, 0, 1, nullptr, 0, 0, nullptr, false);
    }
    // No attribute has this name, so the entry is reported and left out, and the converted count
    // stays at the number of cases.
    map.AddEntry("Missing", Flags(Map::KIND_ATTRIBUTE, Info::ATTRIB_TYPE_FLOAT), 0, 0, 1, nullptr, 0, 0, nullptr,
                 false);

    NiPointer<Map> converted = map.GetPixelConstantMap(info);
    ASSERT_NE(converted, nullptr);
    ASSERT_EQ(converted->GetEntryCount(), std::size(cases));
    for (uint32_t i = 0; i < std::size(cases); ++i) {
        const NiShaderConstantEntry* entry = converted->GetEntryAt(i);
        SCOPED_TRACE(cases[i].key);
        EXPECT_STREQ(entry->GetKey(), cases[i].key);
        EXPECT_EQ(entry->GetKind(), Map::KIND_ATTRIBUTE);
        EXPECT_EQ(entry->GetDataSize(), cases[i].size);
        EXPECT_EQ(entry->GetDataStride(), cases[i].stride);
        EXPECT_EQ(entry->OwnsData(), cases[i].size != 0) << "the map keeps its own copy";
    }
    std::vector<float> floats(4);
    std::memcpy(floats.data(), converted->GetEntry("Tint")->GetData(), 16);
    EXPECT_EQ(floats, (std::vector<float>{0.25f, 0.5f, 0.75f, 1.0f}));
    EXPECT_EQ(Bytes(*converted->GetEntry("Lit")), std::vector<unsigned char>{1});
    const std::vector<unsigned char> texture = Bytes(*converted->GetEntry("Base"));
    EXPECT_EQ(std::string(texture.begin(), texture.end()), "stone.dds") << "no terminator";
    // The matrix needs 36 bytes, more than the four floats used for the color.
    floats.resize(9);
    std::memcpy(floats.data(), converted->GetEntry("Basis")->GetData(), 36);
    EXPECT_EQ(floats[3], 4.0f) << "three rows of three floats";
    EXPECT_EQ(floats[5], 6.0f);
    std::memcpy(floats.data(), converted->GetEntry("Offsets")->GetData(), 24);
    EXPECT_EQ(floats[5], 6.0f);

    EXPECT_EQ(m_kReports.GetTexts(), std::vector<std::string>{"* ERROR: NSBConstantMap::GetPixelConstantMap\n"
                                                             "    Failed processing of entry Missing\n"});
    // Cleared so that the count below covers the second conversion alone: eight cases and Missing
    // make nine reports. The result is again an empty map rather than null.
    m_kReports.Clear();
    converted = map.GetPixelConstantMap(nullptr);
    ASSERT_NE(converted, nullptr);
    EXPECT_EQ(converted->GetEntryCount(), 0u);
    EXPECT_EQ(m_kReports.GetReports().size(), std::size(cases) + 1)
        << "without shader information every attribute entry fails";
}

// Follows the registrations of a global constant through its life: the conversion registers it,
// the converted map holds that registration after the binary shader is gone, and releasing the map
// gives it back.
TEST_F(NSBConstantMapD3D9, GlobalEntriesStayRegisteredAndTheMapReadsTheLaterValue)
{
    const NiSharedString name("g_Wind");
    const float initial[4] = {1, 2, 3, 4};
    // Declared outside the block, because the shader is released at the closing brace and the
    // checks after it are about what the map can still do alone.
    NiPointer<Map> converted;
    {
        NSBShaderPtr shader = new NSBShader;
        NSBConstantMap* map = shader->GetImplementation("Only", true, 0)->GetVertexConstantMap(0);
        // The extra value 5 is there to be dropped: with 0 here, the check for 0 further down
        // would show nothing.
        ASSERT_TRUE(map->AddEntry("g_Wind", Flags(Map::KIND_GLOBAL, Info::ATTRIB_TYPE_POINT4), 5, 12, 1, "g_Wind", 16,
                                  4, initial, true));
        converted = map->GetVertexConstantMap(nullptr);
    }
    ASSERT_NE(converted, nullptr);
    ASSERT_EQ(converted->GetEntryCount(), 1u);
    const NiShaderConstantEntry* entry = converted->GetEntry("g_Wind");
    EXPECT_EQ(entry->GetKind(), Map::KIND_GLOBAL);
    EXPECT_EQ(entry->GetExtra(), 0u) << "a global entry goes in with extra 0";
    EXPECT_EQ(entry->GetShaderRegister(), 12u);
    EXPECT_FALSE(entry->OwnsData()) << "the map refers to the constant's buffer";
    EXPECT_EQ(NiShaderRegistry::GetGlobalConstantRegistrations(name), 1u)
        << "the conversion's own registration is gone, the map's stays";

    EXPECT_EQ(SetAll(*converted)["g_Wind"], (std::vector<float>{1, 2, 3, 4}));
    const float later[4] = {5, 6, 7, 8};
    // The new value has the same 16 bytes. It has to reach the map with no new conversion, as the
    // entry refers to the registry's value and not to a copy.
    ASSERT_TRUE(NiShaderRegistry::SetGlobalConstant(name, 16, later));
    EXPECT_EQ(SetAll(*converted)["g_Wind"], (std::vector<float>{5, 6, 7, 8}));
    // Twice the registered size. The recording program keeps one register, so only 9 to 12 of the
    // eight floats are expected back.
    const float larger[8] = {9, 10, 11, 12, 13, 14, 15, 16};
    ASSERT_TRUE(NiShaderRegistry::SetGlobalConstant(name, 32, larger));
    EXPECT_EQ(SetAll(*converted)["g_Wind"], (std::vector<float>{9, 10, 11, 12}))
        << "a larger value replaces the buffer: the map reads it again";

    // The map held the last registration, so releasing it also removes the constant from the
    // registry.
    converted = nullptr;
    EXPECT_EQ(NiShaderRegistry::GetGlobalConstantRegistrations(name), 0u);
    EXPECT_EQ(NiShaderRegistry::FindByKey(name), nullptr);
    EXPECT_TRUE(m_kReports.GetReports().empty());
}

// A refused entry has to leave the count exactly as it found it: one more would keep the constant
// alive for good, one less would take away the registration made by the test.
TEST_F(NSBConstantMapD3D9, AGlobalEntryOfAnotherTypeThanTheRegisteredConstantFailsAndLeavesItsRegistrations)
{
    const float value[4] = {1, 2, 3, 4};
    // Only the first 4 bytes of the array are registered, one float. The entry below asks for a
    // four-float point under the same name.
    ASSERT_TRUE(NiShaderRegistry::AddGlobalConstant("g_Fade", Info::ATTRIB_TYPE_FLOAT, 4, value));

    NSBConstantMap map;
    map.AddEntry("g_Fade", Flags(Map::KIND_GLOBAL, Info::ATTRIB_TYPE_POINT4), 0, 0, 1, nullptr, 16, 4, value, true);
    NiPointer<Map> converted = map.GetVertexConstantMap(nullptr);
    ASSERT_NE(converted, nullptr);
    EXPECT_EQ(converted->GetEntryCount(), 0u);
    EXPECT_EQ(NiShaderRegistry::GetGlobalConstantRegistrations("g_Fade"), 1u);
    EXPECT_EQ(m_kReports.GetTexts(), std::vector<std::string>{"* ERROR: NSBConstantMap::GetVertexConstantMap\n"
                                                             "    Failed processing of entry g_Fade\n"});
    // Gives back the test's own registration; that this succeeds also shows it was still there.
    EXPECT_TRUE(NiShaderRegistry::ReleaseGlobalConstant("g_Fade"));
}

// The registered value has 8 bytes and the entry claims 16. The converted size has to follow the
// registered value, or a reader would run past the end of its buffer.
TEST_F(NSBConstantMapD3D9, AGlobalEntryLargerThanTheRegisteredValueOffersOnlyTheLiveBytes)
{
    const float value[4] = {1, 2, 3, 4};
    ASSERT_TRUE(NiShaderRegistry::AddGlobalConstant("g_Tint", Info::ATTRIB_TYPE_POINT4, 8, value));
    NSBConstantMap map;
    map.AddEntry("g_Tint", Flags(Map::KIND_GLOBAL, Info::ATTRIB_TYPE_POINT4), 0, 0, 1, nullptr, 16, 4, value, true);
    NiPointer<Map> converted = map.GetVertexConstantMap(nullptr);
    ASSERT_NE(converted, nullptr);
    ASSERT_EQ(converted->GetEntryCount(), 1u);
    EXPECT_EQ(converted->GetEntryAt(0)->GetDataSize(), 8u);
    // One registration is the test's own and one is the converted map's. Releasing the map leaves
    // the first, which the test then gives back itself.
    EXPECT_EQ(NiShaderRegistry::GetGlobalConstantRegistrations("g_Tint"), 2u);
    converted = nullptr;
    EXPECT_TRUE(NiShaderRegistry::ReleaseGlobalConstant("g_Tint"));
}

TEST_F(NSBConstantMapD3D9, ConvertedConstantDataOutlivesTheBinaryShader)
{
    NiPointer<Map> converted;
    {
        NSBShaderPtr shader = new NSBShader;
        // The map belongs to the shader, so this plain pointer must not be used after the block.
        NSBConstantMap* map = shader->GetImplementation("Only", true, 0)->GetPass(0, true)->GetVertexConstantMap(0);
        float scale[4] = {2, 2, 2, 1};
        ASSERT_TRUE(map->AddEntry("Scale@@Pass0", Flags(Map::KIND_CONSTANT, Info::ATTRIB_TYPE_POINT4), 0, 20, 1,
                                  nullptr, 16, 4, scale, true));
        // An entry without data is valid for a constant: it converts under its key and register
        // and is not reported.
        ASSERT_TRUE(map->AddEntry("Empty", Flags(Map::KIND_CONSTANT, 0), 0, 21, 1, nullptr, 0, 0, nullptr, false));
        converted = map->GetVertexConstantMap(nullptr);
        // Changed only after the conversion. Together with the release of the shader right after
        // it, this shows that the converted value 2 depends neither on the caller's array nor on
        // the binary map.
        scale[0] = 9;
    }
    ASSERT_NE(converted, nullptr);
    ASSERT_EQ(Keys(*converted), (std::vector<std::string>{"Scale", "Empty"}));
    const NiShaderConstantEntry* scale = converted->GetEntry("Scale");
    EXPECT_TRUE(scale->OwnsData()) << "the map keeps its own copy";
    EXPECT_EQ(scale->GetDataSize(), 16u);
    EXPECT_EQ(scale->GetShaderRegister(), 20u);
    EXPECT_FALSE(converted->GetEntry("Empty")->OwnsData()) << "nothing to copy";
    EXPECT_EQ(SetAll(*converted)["Scale"], (std::vector<float>{2, 2, 2, 1}));
    EXPECT_TRUE(m_kReports.GetReports().empty());
}

// The unknown name stands between two good ones, so FogColor arriving shows that the loop goes on
// after a failure. The reports follow the order of the entries.
TEST_F(NSBConstantMapD3D9, AFailedEntryIsReportedAndTheRestStillGoIn)
{
    NSBConstantMap map;
    for (const char* key : {"World", "NoSuchValue", "FogColor"}) {
        map.AddEntry(key, Flags(Map::KIND_PREDEFINED, 0), 0, 0, 1, nullptr, 0, 0, nullptr, false);
    }
    // No kind the conversion handles has this number, so the entry fails like an unknown name
    // does.
    map.AddEntry("Odd", Flags(9, 0), 0, 0, 1, nullptr, 0, 0, nullptr, false);
    NiPointer<Map> converted = map.GetVertexConstantMap(nullptr);
    ASSERT_NE(converted, nullptr);
    EXPECT_EQ(Keys(*converted), (std::vector<std::string>{"World", "FogColor"}));
    EXPECT_EQ(m_kReports.GetTexts(), (std::vector<std::string>{"* ERROR: NSBConstantMap::GetVertexConstantMap\n"
                                                              "    Failed processing of entry NoSuchValue\n",
                                                              "* ERROR: NSBConstantMap::GetVertexConstantMap\n"
                                                              "    Failed processing of entry Odd\n"}));
    EXPECT_EQ(m_kReports.GetReports()[0].code, 1u);
    EXPECT_EQ(m_kReports.GetReports()[0].extraCode, 1u);
}

// Does not use the fixture, since that would make its own test renderer the current one. The
// recorder comes first, then the window, then the renderer, so each outlives what is made after
// it.
TEST(NSBConstantMapD3D9Renderer, AMapMadeWhileTheDirect3D9RendererIsCurrentIsBoundToIt)
{
    test::ShaderReportRecorder reports;
    test::TestWindow window(64, 64);
    ASSERT_TRUE(window.IsValid());
    NiDX9Renderer::CreationParameters parameters;
    parameters.m_uiWidth = 64;
    parameters.m_uiHeight = 64;
    parameters.m_hDeviceWindow = window.Handle();
    parameters.m_hFocusWindow = window.Handle();
    parameters.m_uiPresentationInterval = NiDX9Renderer::PRESENT_INTERVAL_IMMEDIATE;
    NiDX9RendererPtr renderer = CsGBDX9Renderer::Create(parameters);
    // A machine without a usable Direct3D 9 device skips the test instead of failing it.
    if (!renderer) {
        GTEST_SKIP() << "no Direct3D 9 renderer on this display: " << NiDX9Renderer::GetLastErrorString();
    }
    ASSERT_EQ(NiRenderer::GetCurrent(), renderer.Get());

    NSBConstantMap map;
    map.AddEntry("WorldViewProj", Flags(Map::KIND_PREDEFINED, 0), 0, 0, 4, nullptr, 0, 0, nullptr, false);
    NiPointer<Map> converted = map.GetVertexConstantMap(nullptr);
    ASSERT_NE(converted, nullptr);
    EXPECT_EQ(converted->GetD3DRenderer(), renderer.Get());
    EXPECT_EQ(Keys(*converted), std::vector<std::string>{"WorldViewProj"});
    // The map goes before the renderer it is bound to. The reports are read after both, so
    // anything reported during the release counts as well.
    converted = nullptr;
    renderer = nullptr;
    EXPECT_TRUE(reports.GetReports().empty());
}
