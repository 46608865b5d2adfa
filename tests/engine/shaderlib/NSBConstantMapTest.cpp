// Constant maps of binary shaders: the adding rules of the main and platform lists, user-defined
// data, and the conversion into the renderer's constant map (keys cut at "@@", attribute values,
// global constants, copies that outlive the binary shader).
#include "engine/shaderlib/NSBConstantMap.h"

#include "engine/main/NiShaderConstantMap.h"
#include "engine/main/NiShaderRegistry.h"
#include "engine/shaderlib/NSBAttributeTable.h"
#include "engine/shaderlib/NSBShader.h"
#include "engine/shaderlib/NSBUserDefinedDataSet.h"
#include "support/engine/ShaderReportRecorder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

using Map = NiShaderConstantMap;

constexpr uint32_t Flags(uint32_t kind, uint32_t attributeType)
{
    return (kind << Map::KIND_SHIFT) | attributeType;
}

// A renderer constant map that records each insertion. Like the Direct3D 9 map it keeps its own
// copy of copied data, and registers a global entry's constant again, reading the constant's live
// buffer by its key when asked for the value.
class RecordingConstantMap : public NiShaderConstantMap {
public:
    struct Insert {
        std::string key;
        uint32_t flags;
        uint32_t extra;
        uint32_t shaderRegister;
        uint32_t registerCount;
        std::string variableName;
        uint32_t dataSize;
        uint32_t dataStride;
        const void* data;
        bool copied;
        std::vector<unsigned char> bytes;  // the copy the map keeps
    };

    explicit RecordingConstantMap(uint32_t programType) : NiShaderConstantMap(programType) {}
    ~RecordingConstantMap() override
    {
        for (const Insert& insert : m_kInserts) {
            if (GetKind(insert.flags) == KIND_GLOBAL) {
                NiShaderRegistry::ReleaseGlobalConstant(insert.key.c_str());
            }
        }
    }

    uint32_t InsertEntry(const char* key, uint32_t flags, uint32_t extra, uint32_t shaderRegister,
                         uint32_t registerCount, const char* variableName, uint32_t dataSize, uint32_t dataStride,
                         const void* data, bool copyData) override
    {
        if (m_uiRefuse-- == 0) {
            return RESULT_UNKNOWN;
        }
        Insert insert{key ? key : "", flags, extra, shaderRegister, registerCount, variableName ? variableName : "",
                      dataSize, dataStride, data, copyData, {}};
        if (copyData && data) {
            const auto* bytes = static_cast<const unsigned char*>(data);
            insert.bytes.assign(bytes, bytes + dataSize);
        }
        if (GetKind(flags) == KIND_GLOBAL) {
            NiShaderRegistry::AddGlobalConstant(key, flags & 0xFF, dataSize, data);
        }
        m_kInserts.push_back(insert);
        return RESULT_OK;
    }

    // The value a global entry reads at a draw: the constant's live buffer.
    const void* ReadGlobal(const Insert& insert) const
    {
        uint32_t size = 0;
        const void* data = nullptr;
        return NiShaderRegistry::GetGlobalConstant(insert.key.c_str(), size, data) ? data : nullptr;
    }

    std::vector<Insert> m_kInserts;
    uint32_t m_uiRefuse = 0xFFFFFFFF;  // counts down; the insertion that meets 0 is refused
};

NiShaderConstantMapPtr Convert(const NSBConstantMap& map, uint32_t programType,
                               const NSBConstantMap::AttributeLookup& attributes = nullptr)
{
    return map.BuildD3D9Map(
        programType, [](uint32_t type) { return new RecordingConstantMap(type); }, attributes,
        programType == NSBConstantMap::PROGRAM_VERTEX ? "GetVertexConstantMap" : "GetPixelConstantMap");
}

RecordingConstantMap& Recorded(const NiShaderConstantMapPtr& map)
{
    return *static_cast<RecordingConstantMap*>(map.Get());
}

} // namespace

TEST(NSBConstantMap, AddEntryRefusesOnlyTheSameKeyFlagsAndExtra)
{
    test::ShaderReportRecorder reports;
    NSBConstantMap map;
    const uint32_t constant = Flags(Map::KIND_CONSTANT, 7);
    EXPECT_TRUE(map.AddEntry("Tint", constant, 0, 4, 1, "g_Tint", 0, 0, nullptr, false));
    EXPECT_TRUE(map.AddEntry("Tint", Flags(Map::KIND_ATTRIBUTE, 7), 0, 5, 1, nullptr, 0, 0, nullptr, false));
    EXPECT_TRUE(map.AddEntry("Tint", constant, 1, 6, 1, nullptr, 0, 0, nullptr, false));
    EXPECT_TRUE(map.AddEntry("tint", constant, 0, 7, 1, nullptr, 0, 0, nullptr, false)) << "keys are case-sensitive";
    EXPECT_TRUE(reports.GetReports().empty());

    EXPECT_FALSE(map.AddEntry("Tint", constant, 1, 8, 1, nullptr, 0, 0, nullptr, false));
    EXPECT_EQ(reports.GetTexts(),
              std::vector<std::string>{"* ERROR: NSBConstantMap::AddEntry\n    Failed to add entry Tint\n"
                                       "    It already exists!\n"});
    EXPECT_EQ(reports.GetReports()[0].extraCode, 1u);

    EXPECT_EQ(map.GetEntryCount(), 4u);
    EXPECT_EQ(map.GetEntryIndex("tint"), 3);
    EXPECT_EQ(map.GetEntryIndex("Missing"), -1);
    ASSERT_NE(map.GetEntry("Tint"), nullptr);
    EXPECT_EQ(map.GetEntry("Tint")->GetShaderRegister(), 4u) << "the first entry of the key";
    EXPECT_STREQ(map.GetEntry("Tint")->GetVariableName(), "g_Tint");
    EXPECT_EQ(map.GetEntry(nullptr), nullptr);

    std::vector<uint32_t> registers;
    for (NiShaderConstantEntry* entry = map.GetFirstEntry(); entry; entry = map.GetNextEntry()) {
        registers.push_back(entry->GetShaderRegister());
    }
    EXPECT_EQ(registers, (std::vector<uint32_t>{4, 5, 6, 7}));
}

TEST(NSBConstantMap, PlatformEntriesGoToEachRequestedListThatLacksTheKey)
{
    test::ShaderReportRecorder reports;
    NSBConstantMap map;
    const uint32_t flags = Flags(Map::KIND_PREDEFINED, 0);
    EXPECT_TRUE(map.AddPlatformSpecificEntry(NSBConstantMap::PLATFORM_DX9 | NSBConstantMap::PLATFORM_XENON, "Fog",
                                             flags, 0, 1, 1, nullptr, 0, 0, nullptr, false));
    EXPECT_FALSE(map.AddPlatformSpecificEntry(NSBConstantMap::PLATFORM_DX9 | NSBConstantMap::PLATFORM_PS3, "Fog",
                                              Flags(Map::KIND_CONSTANT, 4), 9, 2, 1, nullptr, 0, 0, nullptr, false))
        << "the DX9 list refuses the key whatever the flags";
    EXPECT_TRUE(reports.GetReports().empty()) << "platform lists refuse silently";

    EXPECT_EQ(map.GetPlatformEntryCount(NSBConstantMap::PLATFORM_DX9), 1u);
    EXPECT_EQ(map.GetPlatformEntryCount(NSBConstantMap::PLATFORM_XENON), 1u);
    EXPECT_EQ(map.GetPlatformEntryCount(NSBConstantMap::PLATFORM_PS3), 1u) << "every requested platform is tried";
    EXPECT_EQ(map.GetPlatformEntryCount(NSBConstantMap::PLATFORM_D3D10), 0u);
    EXPECT_EQ(map.GetPlatformEntryCount(NSBConstantMap::PLATFORM_DX9 | NSBConstantMap::PLATFORM_PS3), 0u);
    EXPECT_EQ(map.GetEntryCount(), 3u);
    EXPECT_EQ(map.GetEntry("Fog"), nullptr) << "the main list is separate";
    EXPECT_EQ(map.GetPlatformEntry(NSBConstantMap::PLATFORM_DX9, "Fog")->GetShaderRegister(), 1u);
    EXPECT_EQ(map.GetPlatformEntry(NSBConstantMap::PLATFORM_PS3, "Fog")->GetShaderRegister(), 2u);
    EXPECT_EQ(map.GetFirstPlatformEntry(NSBConstantMap::PLATFORM_XENON)->GetShaderRegister(), 1u);
    EXPECT_EQ(map.GetNextPlatformEntry(NSBConstantMap::PLATFORM_XENON), nullptr);
    EXPECT_EQ(map.GetFirstPlatformEntry(4), nullptr);
}

TEST(NSBConstantMap, EntryDataIsCopiedOrReferencedAsAsked)
{
    NSBConstantMap map;
    float values[4] = {1, 2, 3, 4};
    ASSERT_TRUE(map.AddEntry("Copied", Flags(Map::KIND_CONSTANT, 7), 0, 0, 1, nullptr, 16, 4, values, true));
    ASSERT_TRUE(map.AddEntry("Shared", Flags(Map::KIND_CONSTANT, 7), 0, 1, 1, nullptr, 16, 4, values, false));
    const NiShaderConstantEntry* copied = map.GetEntry("Copied");
    const NiShaderConstantEntry* shared = map.GetEntry("Shared");
    EXPECT_TRUE(copied->OwnsData());
    EXPECT_NE(copied->GetData(), values);
    EXPECT_FALSE(shared->OwnsData());
    EXPECT_EQ(shared->GetData(), values);
    values[0] = 9;
    EXPECT_EQ(static_cast<const float*>(copied->GetData())[0], 1.0f);
    EXPECT_EQ(copied->GetDataSize(), 16u);
    EXPECT_EQ(shared->GetDataStride(), 4u);
}

TEST(NSBConstantMap, KeysDifferingOnlyAfterTheMarkerReachTheRendererUnderOneKey)
{
    test::ShaderReportRecorder reports;
    NSBConstantMap map;
    const uint32_t object = Flags(Map::KIND_OBJECT, 0) | (2 << 8);
    ASSERT_TRUE(map.AddEntry("LightDirection@@Sun", object, 0, 10, 1, "g_SunDir", 0, 0, nullptr, false));
    ASSERT_TRUE(map.AddEntry("LightDirection@@Lamp", object, 1, 11, 1, "g_LampDir", 0, 0, nullptr, false));

    NiShaderConstantMapPtr converted = Convert(map, NSBConstantMap::PROGRAM_VERTEX);
    ASSERT_NE(converted, nullptr);
    const auto& inserts = Recorded(converted).m_kInserts;
    ASSERT_EQ(inserts.size(), 2u);
    EXPECT_EQ(inserts[0].key, "LightDirection");
    EXPECT_EQ(inserts[1].key, "LightDirection");
    EXPECT_EQ(inserts[0].extra, 0u);
    EXPECT_EQ(inserts[1].extra, 1u);
    EXPECT_EQ(inserts[1].variableName, "g_LampDir");
    EXPECT_EQ(inserts[1].flags, object);
    EXPECT_EQ(inserts[1].shaderRegister, 11u);
    EXPECT_TRUE(reports.GetReports().empty());
}

TEST(NSBConstantMap, OnlyAMapOfTheAskedProgramWithEntriesConverts)
{
    NSBConstantMap vertex(NSBConstantMap::PROGRAM_VERTEX);
    EXPECT_EQ(Convert(vertex, NSBConstantMap::PROGRAM_VERTEX), nullptr) << "no entries in any list";

    vertex.AddPlatformSpecificEntry(NSBConstantMap::PLATFORM_XENON, "Fog", Flags(Map::KIND_PREDEFINED, 0), 0, 0, 1,
                                    nullptr, 0, 0, nullptr, false);
    NiShaderConstantMapPtr converted = Convert(vertex, NSBConstantMap::PROGRAM_VERTEX);
    ASSERT_NE(converted, nullptr) << "entries of other platforms still give a map";
    EXPECT_TRUE(Recorded(converted).m_kInserts.empty()) << "but an empty one";
    EXPECT_EQ(converted->GetProgramType(), NSBConstantMap::PROGRAM_VERTEX);

    NSBConstantMap pixel(NSBConstantMap::PROGRAM_PIXEL);
    pixel.AddEntry("Fog", Flags(Map::KIND_PREDEFINED, 0), 0, 0, 1, nullptr, 0, 0, nullptr, false);
    EXPECT_EQ(Convert(pixel, NSBConstantMap::PROGRAM_VERTEX), nullptr) << "a pixel map asked for a vertex map";
    EXPECT_NE(Convert(pixel, NSBConstantMap::PROGRAM_PIXEL), nullptr);
    EXPECT_EQ(pixel.BuildD3D9Map(NSBConstantMap::PROGRAM_PIXEL, [](uint32_t) { return nullptr; }, nullptr, "x"),
              nullptr)
        << "no map made";
}

TEST(NSBConstantMap, MainEntriesGoFirstThenTheDX9OnesAndOtherPlatformsNever)
{
    NSBConstantMap map;
    const uint32_t predefined = Flags(Map::KIND_PREDEFINED, 0);
    map.AddPlatformSpecificEntry(NSBConstantMap::PLATFORM_DX9 | NSBConstantMap::PLATFORM_D3D10, "Fog", predefined, 0,
                                 3, 1, nullptr, 0, 0, nullptr, false);
    map.AddEntry("World", predefined, 0, 0, 4, nullptr, 0, 0, nullptr, false);
    map.AddPlatformSpecificEntry(NSBConstantMap::PLATFORM_PS3, "Time", predefined, 0, 9, 1, nullptr, 0, 0, nullptr,
                                 false);
    NiShaderConstantMapPtr converted = Convert(map, NSBConstantMap::PROGRAM_VERTEX);
    const auto& inserts = Recorded(converted).m_kInserts;
    ASSERT_EQ(inserts.size(), 2u);
    EXPECT_EQ(inserts[0].key, "World");
    EXPECT_EQ(inserts[1].key, "Fog");
}

TEST(NSBConstantMap, AttributeEntriesInsertACopyOfTheAttributesCurrentValue)
{
    test::ShaderReportRecorder reports;
    NSBAttributeTable attributes;
    const float rgb[3] = {0.25f, 0.5f, 0.75f};
    attributes.AddAttribDesc_Color("Tint", nullptr, false, rgb, nullptr, nullptr);
    attributes.AddAttribDesc_Bool("Lit", nullptr, false, true);
    attributes.AddAttribDesc_Texture("Base", nullptr, false, 2, "stone.dds");
    const float elements[6] = {1, 2, 3, 4, 5, 6};
    attributes.AddAttribDesc_Array("Offsets", nullptr, false, NiShaderAttributeInfo::ATTRIB_TYPE_POINT3, 2, elements);
    const float matrix3[9] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    attributes.AddAttribDesc_Matrix3("Basis", nullptr, false, matrix3);
    attributes.AddAttribDesc_UnsignedInt("Count", nullptr, false, 7, 0, 0);
    const auto lookup = [&](const char* name) -> const NiShaderAttributeInfo* {
        return attributes.GetAttributeByName(name);
    };

    NSBConstantMap map(NSBConstantMap::PROGRAM_PIXEL);
    for (const char* key : {"Tint", "Lit", "Base", "Offsets", "Basis", "Count", "Missing"}) {
        map.AddEntry(key, Flags(Map::KIND_ATTRIBUTE, 0), 0, 0, 1, nullptr, 0, 0, nullptr, false);
    }
    NiShaderConstantMapPtr converted = Convert(map, NSBConstantMap::PROGRAM_PIXEL, lookup);
    const auto& inserts = Recorded(converted).m_kInserts;
    ASSERT_EQ(inserts.size(), 6u);

    struct Case {
        const char* key;
        uint32_t size;
        uint32_t stride;
    };
    const Case cases[] = {
        {"Tint", 16, 4}, {"Lit", 1, 1}, {"Base", 9, 1}, {"Offsets", 24, 12}, {"Basis", 36, 4}, {"Count", 4, 4},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(inserts[i].key, cases[i].key);
        EXPECT_EQ(inserts[i].dataSize, cases[i].size) << cases[i].key;
        EXPECT_EQ(inserts[i].dataStride, cases[i].stride) << cases[i].key;
        EXPECT_TRUE(inserts[i].copied) << cases[i].key;
    }
    float tint[4];
    std::memcpy(tint, inserts[0].bytes.data(), sizeof(tint));
    EXPECT_EQ(tint[2], 0.75f);
    EXPECT_EQ(tint[3], 1.0f);
    EXPECT_EQ(inserts[1].bytes, std::vector<unsigned char>{1});
    EXPECT_EQ(std::string(inserts[2].bytes.begin(), inserts[2].bytes.end()), "stone.dds") << "no terminator";
    float offsets[6];
    std::memcpy(offsets, inserts[3].bytes.data(), sizeof(offsets));
    EXPECT_EQ(offsets[5], 6.0f);
    float basis[9];
    std::memcpy(basis, inserts[4].bytes.data(), sizeof(basis));
    EXPECT_EQ(basis[5], 6.0f) << "three rows of three floats";

    EXPECT_EQ(reports.GetTexts(),
              std::vector<std::string>{"* ERROR: NSBConstantMap::GetPixelConstantMap\n"
                                       "    Failed processing of entry Missing\n"});

    reports.Clear();
    NiShaderConstantMapPtr withoutInfo = Convert(map, NSBConstantMap::PROGRAM_PIXEL);
    EXPECT_TRUE(Recorded(withoutInfo).m_kInserts.empty());
    EXPECT_EQ(reports.GetReports().size(), 7u) << "without shader information every attribute entry fails";
}

TEST(NSBConstantMap, GlobalEntriesStayRegisteredThroughTheRenderersMapAndReadTheLiveValue)
{
    test::ShaderReportRecorder reports;
    const float initial[4] = {1, 2, 3, 4};
    NiShaderConstantMapPtr converted;
    {
        NSBConstantMap map;
        ASSERT_TRUE(map.AddEntry("g_Wind", Flags(Map::KIND_GLOBAL, 7), 5, 12, 1, "g_Wind", 16, 4, initial, true));
        converted = Convert(map, NSBConstantMap::PROGRAM_VERTEX);
    }
    ASSERT_NE(converted, nullptr);
    const auto& inserts = Recorded(converted).m_kInserts;
    ASSERT_EQ(inserts.size(), 1u);
    EXPECT_EQ(inserts[0].extra, 0u) << "a global entry goes in with extra 0";
    EXPECT_FALSE(inserts[0].copied) << "the map refers to the live buffer";
    EXPECT_EQ(NiShaderRegistry::GetGlobalConstantRegistrations("g_Wind"), 1u)
        << "the conversion's own registration is gone, the map's stays";

    const float later[4] = {5, 6, 7, 8};
    ASSERT_TRUE(NiShaderRegistry::SetGlobalConstant("g_Wind", 16, later));
    EXPECT_EQ(static_cast<const float*>(Recorded(converted).ReadGlobal(inserts[0]))[1], 6.0f);
    const float larger[8] = {9, 10, 11, 12, 13, 14, 15, 16};
    ASSERT_TRUE(NiShaderRegistry::SetGlobalConstant("g_Wind", 32, larger));
    EXPECT_EQ(static_cast<const float*>(Recorded(converted).ReadGlobal(inserts[0]))[7], 16.0f)
        << "a larger value replaces the buffer: the map reads it again";

    converted = nullptr;
    EXPECT_EQ(NiShaderRegistry::GetGlobalConstantRegistrations("g_Wind"), 0u);
    EXPECT_TRUE(reports.GetReports().empty());
}

TEST(NSBConstantMap, AGlobalEntryOfAnotherTypeThanTheRegisteredConstantFailsAndLeavesItsRegistrations)
{
    test::ShaderReportRecorder reports;
    const float value[4] = {1, 2, 3, 4};
    ASSERT_TRUE(NiShaderRegistry::AddGlobalConstant("g_Fade", NiShaderAttributeInfo::ATTRIB_TYPE_FLOAT, 4, value));

    NSBConstantMap map;
    map.AddEntry("g_Fade", Flags(Map::KIND_GLOBAL, 7), 0, 0, 1, nullptr, 16, 4, value, true);
    NiShaderConstantMapPtr converted = Convert(map, NSBConstantMap::PROGRAM_VERTEX);
    EXPECT_TRUE(Recorded(converted).m_kInserts.empty());
    EXPECT_EQ(NiShaderRegistry::GetGlobalConstantRegistrations("g_Fade"), 1u);
    EXPECT_EQ(reports.GetTexts(), std::vector<std::string>{"* ERROR: NSBConstantMap::GetVertexConstantMap\n"
                                                           "    Failed processing of entry g_Fade\n"});
    EXPECT_TRUE(NiShaderRegistry::ReleaseGlobalConstant("g_Fade"));
}

TEST(NSBConstantMap, AGlobalEntryLargerThanTheRegisteredValueOffersOnlyTheLiveBytes)
{
    test::ShaderReportRecorder reports;
    const float value[4] = {1, 2, 3, 4};
    ASSERT_TRUE(NiShaderRegistry::AddGlobalConstant("g_Tint", NiShaderAttributeInfo::ATTRIB_TYPE_POINT4, 8, value));
    NSBConstantMap map;
    map.AddEntry("g_Tint", Flags(Map::KIND_GLOBAL, NiShaderAttributeInfo::ATTRIB_TYPE_POINT4), 0, 0, 1, nullptr, 16,
                 4, value, true);
    NiShaderConstantMapPtr converted = Convert(map, NSBConstantMap::PROGRAM_VERTEX);
    ASSERT_EQ(Recorded(converted).m_kInserts.size(), 1u);
    EXPECT_EQ(Recorded(converted).m_kInserts[0].dataSize, 8u);
    converted = nullptr;
    EXPECT_TRUE(NiShaderRegistry::ReleaseGlobalConstant("g_Tint"));
}

TEST(NSBConstantMap, ConvertedConstantDataOutlivesTheBinaryShader)
{
    test::ShaderReportRecorder reports;
    NiShaderConstantMapPtr converted;
    {
        NSBShaderPtr shader = new NSBShader;
        NSBConstantMap* map = shader->GetImplementation("Only", true, 0)->GetPass(0, true)->GetVertexConstantMap(0);
        const float scale[4] = {2, 2, 2, 1};
        ASSERT_TRUE(map->AddEntry("Scale", Flags(Map::KIND_CONSTANT, 7), 0, 20, 1, nullptr, 16, 4, scale, true));
        ASSERT_TRUE(map->AddEntry("Empty", Flags(Map::KIND_CONSTANT, 0), 0, 21, 1, nullptr, 0, 0, nullptr, false));
        converted = Convert(*map, NSBConstantMap::PROGRAM_VERTEX);
    }
    const auto& inserts = Recorded(converted).m_kInserts;
    ASSERT_EQ(inserts.size(), 2u);
    EXPECT_TRUE(inserts[0].copied) << "the map keeps its own copy";
    ASSERT_EQ(inserts[0].bytes.size(), 16u);
    float scale[4];
    std::memcpy(scale, inserts[0].bytes.data(), sizeof(scale));
    EXPECT_EQ(scale[3], 1.0f);
    EXPECT_FALSE(inserts[1].copied) << "nothing to copy";
}

TEST(NSBConstantMap, AFailedInsertionIsReportedAndTheRestStillGoesIn)
{
    test::ShaderReportRecorder reports;
    NSBConstantMap map;
    for (const char* key : {"A", "B", "C"}) {
        map.AddEntry(key, Flags(Map::KIND_PREDEFINED, 0), 0, 0, 1, nullptr, 0, 0, nullptr, false);
    }
    RecordingConstantMap target(NSBConstantMap::PROGRAM_VERTEX);
    target.m_uiRefuse = 1;
    map.InsertEntriesForD3D9(target, nullptr, "GetVertexConstantMap");
    ASSERT_EQ(target.m_kInserts.size(), 2u);
    EXPECT_EQ(target.m_kInserts[1].key, "C");
    EXPECT_EQ(reports.GetTexts(), std::vector<std::string>{"* ERROR: NSBConstantMap::GetVertexConstantMap\n"
                                                           "    Failed processing of entry B\n"});
}

TEST(NSBUserDefinedDataSet, GetBlockFindsNamesIgnoringCaseAndWarnsWhenAskedToCreateOne)
{
    test::ShaderReportRecorder reports;
    NSBUserDefinedDataSetPtr set = new NSBUserDefinedDataSet;
    EXPECT_EQ(set->GetBlock("DATA", false), nullptr);
    NSBUserDefinedDataBlock* block = set->GetBlock("DATA", true);
    ASSERT_NE(block, nullptr);
    EXPECT_STREQ(block->GetName(), "DATA");
    EXPECT_EQ(block->GetProgramType(), NSBConstantMap::PROGRAM_VERTEX);
    EXPECT_TRUE(reports.GetReports().empty());

    EXPECT_EQ(set->GetBlock("data", false), block);
    EXPECT_TRUE(reports.GetReports().empty());
    EXPECT_EQ(set->GetBlock("data", true), block);
    EXPECT_EQ(reports.GetTexts(), std::vector<std::string>{"* WARNING: NSBUserDefinedDataSet::GetBlock\n"
                                                           "    Block data already in set\n"
                                                           "    Create was true - POTENTIAL OVERWRITE ISSUE!\n"});
    EXPECT_EQ(set->GetBlockCount(), 1u);
    NSBUserDefinedDataBlock* other = set->GetBlock("Other", true);
    EXPECT_EQ(set->GetFirstBlock(), block);
    EXPECT_EQ(set->GetNextBlock(), other);
    EXPECT_EQ(set->GetNextBlock(), nullptr);
}

TEST(NSBUserDefinedDataBlock, AddEntryRefusesAnyExistingKey)
{
    test::ShaderReportRecorder reports;
    NSBUserDefinedDataBlockPtr block = new NSBUserDefinedDataBlock("Wind");
    const uint32_t speed = 12;
    ASSERT_TRUE(block->AddEntry("Speed", Flags(Map::KIND_CONSTANT, 3), 4, 4, &speed, true));
    const NiShaderConstantEntry* entry = block->GetEntry("Speed");
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->GetExtra(), 0u);
    EXPECT_EQ(entry->GetShaderRegister(), 0xFFFFFFFFu);
    EXPECT_EQ(entry->GetRegisterCount(), 1u);
    EXPECT_TRUE(entry->GetVariableName().IsNull());
    EXPECT_EQ(*static_cast<const uint32_t*>(entry->GetData()), 12u);

    EXPECT_FALSE(block->AddEntry("Speed", Flags(Map::KIND_CONSTANT, 4), 4, 4, &speed, true)) << "other flags too";
    EXPECT_EQ(reports.GetTexts(), std::vector<std::string>{"* ERROR: NSBUserDefinedDataBlock::AddEntry\n"
                                                           "    Failed to add entry Speed\n"
                                                           "    It already exists!\n"});
    EXPECT_TRUE(block->AddEntry("Speed", Flags(Map::KIND_CONSTANT, 4), 0, 7, 1, nullptr, 4, 4, &speed, true))
        << "the constant map's own AddEntry still serves the block";
    EXPECT_EQ(block->GetEntryCount(), 2u);
}
