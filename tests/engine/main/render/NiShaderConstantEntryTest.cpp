// The shader-constant entry: its fields, and data that is copied, referenced or taken over.
#include "engine/main/render/NiShaderConstantEntry.h"

#include "engine/system/NiMemObject.h"

#include <gtest/gtest.h>

#include <cstring>

// In 0x6000020A the kind 6 is the top hex digit and the attribute type 10 is the lowest, 0xA. The
// 0x200 bit between them must leak into neither result.
TEST(NiShaderConstantEntry, TheFlagsWordCarriesKindAndAttributeType)
{
    NiShaderConstantEntryPtr entry = new NiShaderConstantEntry;
    EXPECT_TRUE(entry->GetKey().IsNull());
    EXPECT_EQ(entry->GetData(), nullptr);
    entry->SetKey("Fog");
    entry->SetVariableName("g_Fog");
    entry->SetFlags(0x6000020A);
    entry->SetExtra(3);
    entry->SetShaderRegister(NiShaderConstantEntry::REGISTER_BY_NAME);
    entry->SetRegisterCount(2);
    entry->SetInternalID(44);
    entry->SetResolved(true);
    EXPECT_EQ(entry->GetKind(), 6u);
    EXPECT_EQ(entry->GetAttributeType(), 10u);
    EXPECT_STREQ(entry->GetKey(), "Fog");
    EXPECT_STREQ(entry->GetVariableName(), "g_Fog");
    EXPECT_EQ(entry->GetExtra(), 3u);
    // REGISTER_BY_NAME reads back as the largest 32-bit value, so it cannot be used as an ordinary
    // register index.
    EXPECT_EQ(entry->GetShaderRegister(), 0xFFFFFFFFu);
    EXPECT_EQ(entry->GetRegisterCount(), 2u);
    EXPECT_EQ(entry->GetInternalID(), 44u);
    EXPECT_TRUE(entry->IsResolved());
}

// One entry goes through each form of ownership in turn, so every step also has to let go of the
// data from the step before.
TEST(NiShaderConstantEntry, DataIsCopiedReferencedOrTakenOver)
{
    NiShaderConstantEntryPtr entry = new NiShaderConstantEntry;
    float values[4] = {1, 2, 3, 4};

    ASSERT_TRUE(entry->SetData(16, 4, values, true));
    EXPECT_TRUE(entry->OwnsData());
    EXPECT_NE(entry->GetData(), values);
    // Changing the caller's array shows the copy is independent: the entry still reads 1.
    values[0] = 7;
    EXPECT_EQ(static_cast<const float*>(entry->GetData())[0], 1.0f);

    // With the last argument false the entry points at the caller's array, which must outlive that
    // use.
    ASSERT_TRUE(entry->SetData(16, 4, values, false));
    EXPECT_FALSE(entry->OwnsData()) << "the copy is freed, the caller's bytes referenced";
    EXPECT_EQ(entry->GetData(), values);

    ASSERT_TRUE(entry->SetData(8, 4, nullptr, true));
    EXPECT_EQ(entry->GetData(), nullptr) << "nothing to copy";
    EXPECT_EQ(entry->GetDataSize(), 8u);
    EXPECT_FALSE(entry->OwnsData());

    // The block comes from the engine allocator because the entry frees it after AdoptData; the
    // caller must not.
    void* block = NiMemAlloc(12);
    std::memset(block, 0x5A, 12);
    entry->AdoptData(12, 12, block);
    EXPECT_TRUE(entry->OwnsData());
    EXPECT_EQ(entry->GetData(), block);
    EXPECT_EQ(entry->GetDataStride(), 12u);
    // The entry frees the block: the engine's leak check at the end of the run sees it.
}
