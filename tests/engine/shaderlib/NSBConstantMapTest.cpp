// Constant maps of binary shaders: the adding rules of the main and platform lists, and user-defined
// data. Their conversion into the Direct3D 9 renderer's map: NSBConstantMapD3D9Test.cpp.
#include "engine/shaderlib/NSBConstantMap.h"

#include "engine/main/render/NiShaderConstantMap.h"
#include "engine/shaderlib/NSBUserDefinedDataSet.h"
#include "support/engine/ShaderReportRecorder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

using Map = NiShaderConstantMap;

// Builds the flags word that the duplicate check compares as a whole: a change of either the kind
// or the type makes a different entry.
constexpr uint32_t Flags(uint32_t kind, uint32_t attributeType)
{
    return (kind << Map::KIND_SHIFT) | attributeType;
}

} // namespace

// In the main list an entry is identified by key, flags and extra value together. Each of the
// accepted entries differs from the first in exactly one of the three; the register and variable
// name play no part.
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

    // Repeats the third entry, "Tint" with extra 1. The new register, 8, does not make it a
    // different entry.
    EXPECT_FALSE(map.AddEntry("Tint", constant, 1, 8, 1, nullptr, 0, 0, nullptr, false));
    EXPECT_EQ(reports.GetTexts(),
              std::vector<std::string>{"* ERROR: NSBConstantMap::AddEntry\n    Failed to add entry Tint\n"
                                       "    It already exists!\n"});
    EXPECT_EQ(reports.GetReports()[0].extraCode, 1u);

    // Four accepted and one refused: the refused entry leaves nothing behind. Indices count from
    // 0, so the last one added, "tint", has index 3.
    EXPECT_EQ(map.GetEntryCount(), 4u);
    EXPECT_EQ(map.GetEntryIndex("tint"), 3);
    EXPECT_EQ(map.GetEntryIndex("Missing"), -1);
    ASSERT_NE(map.GetEntry("Tint"), nullptr);
    EXPECT_EQ(map.GetEntry("Tint")->GetShaderRegister(), 4u) << "the first entry of the key";
    EXPECT_STREQ(map.GetEntry("Tint")->GetVariableName(), "g_Tint");
    EXPECT_EQ(map.GetEntry(nullptr), nullptr);

    std::vector<uint32_t> registers;
    // GetNextEntry takes no position, so the map itself remembers the place and GetFirstEntry has
    // to be called first. The entries come in the order they were added.
    for (NiShaderConstantEntry* entry = map.GetFirstEntry(); entry; entry = map.GetNextEntry()) {
        registers.push_back(entry->GetShaderRegister());
    }
    EXPECT_EQ(registers, (std::vector<uint32_t>{4, 5, 6, 7}));
}

// Platform lists are stricter than the main one: the key alone decides, whatever the flags and
// extra value. Each list named in the mask is checked by itself.
TEST(NSBConstantMap, PlatformEntriesGoToEachRequestedListThatLacksTheKey)
{
    test::ShaderReportRecorder reports;
    NSBConstantMap map;
    const uint32_t flags = Flags(Map::KIND_PREDEFINED, 0);
    EXPECT_TRUE(map.AddPlatformSpecificEntry(NSBConstantMap::PLATFORM_DX9 | NSBConstantMap::PLATFORM_XENON, "Fog",
                                             flags, 0, 1, 1, nullptr, 0, 0, nullptr, false));
    // False means that at least one list refused, not that nothing was added. DX9 already has
    // "Fog" and keeps register 1, while PS3 lacks it and takes the new entry with register 2.
    EXPECT_FALSE(map.AddPlatformSpecificEntry(NSBConstantMap::PLATFORM_DX9 | NSBConstantMap::PLATFORM_PS3, "Fog",
                                              Flags(Map::KIND_CONSTANT, 4), 9, 2, 1, nullptr, 0, 0, nullptr, false))
        << "the DX9 list refuses the key whatever the flags";
    EXPECT_TRUE(reports.GetReports().empty()) << "platform lists refuse silently";

    EXPECT_EQ(map.GetPlatformEntryCount(NSBConstantMap::PLATFORM_DX9), 1u);
    EXPECT_EQ(map.GetPlatformEntryCount(NSBConstantMap::PLATFORM_XENON), 1u);
    EXPECT_EQ(map.GetPlatformEntryCount(NSBConstantMap::PLATFORM_PS3), 1u) << "every requested platform is tried";
    EXPECT_EQ(map.GetPlatformEntryCount(NSBConstantMap::PLATFORM_D3D10), 0u);
    // The count works on a single platform. A mask of two names no list and gives 0, not the sum
    // of both.
    EXPECT_EQ(map.GetPlatformEntryCount(NSBConstantMap::PLATFORM_DX9 | NSBConstantMap::PLATFORM_PS3), 0u);
    // The total takes in the platform lists: one entry each for DX9, Xenon and PS3, and none in
    // the main list.
    EXPECT_EQ(map.GetEntryCount(), 3u);
    EXPECT_EQ(map.GetEntry("Fog"), nullptr) << "the main list is separate";
    EXPECT_EQ(map.GetPlatformEntry(NSBConstantMap::PLATFORM_DX9, "Fog")->GetShaderRegister(), 1u);
    EXPECT_EQ(map.GetPlatformEntry(NSBConstantMap::PLATFORM_PS3, "Fog")->GetShaderRegister(), 2u);
    EXPECT_EQ(map.GetFirstPlatformEntry(NSBConstantMap::PLATFORM_XENON)->GetShaderRegister(), 1u);
    EXPECT_EQ(map.GetNextPlatformEntry(NSBConstantMap::PLATFORM_XENON), nullptr);
    EXPECT_EQ(map.GetFirstPlatformEntry(4), nullptr);
}

// The last argument of AddEntry decides. With false the entry keeps the caller's pointer, so the
// buffer has to live as long as the entry's data is used.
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
    // Written after both entries were added, so a copy has to keep the old 1.
    values[0] = 9;
    EXPECT_EQ(static_cast<const float*>(copied->GetData())[0], 1.0f);
    EXPECT_EQ(copied->GetDataSize(), 16u);
    EXPECT_EQ(shared->GetDataStride(), 4u);
}

TEST(NSBUserDefinedDataSet, GetBlockFindsNamesIgnoringCaseAndWarnsWhenAskedToCreateOne)
{
    test::ShaderReportRecorder reports;
    NSBUserDefinedDataSetPtr set = new NSBUserDefinedDataSet;
    // Without the create flag a missing name gives null and adds nothing to the set.
    EXPECT_EQ(set->GetBlock("DATA", false), nullptr);
    NSBUserDefinedDataBlock* block = set->GetBlock("DATA", true);
    ASSERT_NE(block, nullptr);
    EXPECT_STREQ(block->GetName(), "DATA");
    EXPECT_EQ(block->GetProgramType(), NSBConstantMap::PROGRAM_VERTEX);
    EXPECT_TRUE(reports.GetReports().empty());

    EXPECT_EQ(set->GetBlock("data", false), block);
    EXPECT_TRUE(reports.GetReports().empty());
    // Asking to create an existing block is not an error: the same block comes back and only a
    // warning is recorded. The warning shows the name as asked for, "data", while the block keeps
    // the spelling it was created with, "DATA".
    EXPECT_EQ(set->GetBlock("data", true), block);
    EXPECT_EQ(reports.GetTexts(), std::vector<std::string>{"* WARNING: NSBUserDefinedDataSet::GetBlock\n"
                                                           "    Block data already in set\n"
                                                           "    Create was true - POTENTIAL OVERWRITE ISSUE!\n"});
    EXPECT_EQ(set->GetBlockCount(), 1u);
    NSBUserDefinedDataBlock* other = set->GetBlock("Other", true);
    // Blocks are walked in the order they were created, and the end of the walk is null.
    EXPECT_EQ(set->GetFirstBlock(), block);
    EXPECT_EQ(set->GetNextBlock(), other);
    EXPECT_EQ(set->GetNextBlock(), nullptr);
}

// The block's short AddEntry refuses on the key alone, and fills in what user-defined data has no
// use for: extra 0, register 0xFFFFFFFF, one register and no variable name.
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
    // This longer overload follows the rule of the main list instead. The flags differ from those
    // of the first entry (type 4, not 3), so it is accepted and the block then holds two entries
    // called "Speed".
    EXPECT_TRUE(block->AddEntry("Speed", Flags(Map::KIND_CONSTANT, 4), 0, 7, 1, nullptr, 4, 4, &speed, true))
        << "the constant map's own AddEntry still serves the block";
    EXPECT_EQ(block->GetEntryCount(), 2u);
}
