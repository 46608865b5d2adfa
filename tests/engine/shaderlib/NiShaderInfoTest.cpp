// The engine's description of one shader: attributes found by exact name, and counted requirement
// records per implementation slot.
#include "engine/shaderlib/NiShaderInfo.h"

#include <gtest/gtest.h>

// Builds shader descriptions by hand and checks lookup, slot growth and ownership through
// reference counts. The smart pointers in the tests hold one reference each, so a count of 2 means
// the description holds the other and 1 means it has let go. Clearing the description pointer
// drops its last reference, which shows that held records are released yet live on while the test
// still points to them.
TEST(NiShaderInfo, GetAttributeInfoByNameComparesExactly)
{
    NiShaderInfoPtr info = new NiShaderInfo;
    NiShaderAttributeInfoPtr glow = new NiShaderAttributeInfo;
    glow->SetName("Glow");
    NiShaderAttributeInfoPtr glowAgain = new NiShaderAttributeInfo;
    glowAgain->SetName("Glow");
    // An attribute without a name goes in first, so the lookups below must cope with it.
    NiShaderAttributeInfoPtr unnamed = new NiShaderAttributeInfo;
    info->AddAttributeInfo(unnamed);
    info->AddAttributeInfo(glow);
    info->AddAttributeInfo(glowAgain);
    info->AddAttributeInfo(nullptr);
    EXPECT_EQ(info->GetAttributeInfoCount(), 3u) << "null is ignored";
    EXPECT_EQ(glow->GetRefCount(), 2u) << "the description holds one reference";

    EXPECT_EQ(info->GetAttributeInfoByName("Glow"), glow) << "the first of that name";
    EXPECT_EQ(info->GetAttributeInfoByName("glow"), nullptr) << "letter case counts";
    EXPECT_EQ(info->GetAttributeInfoByName("Gloss"), nullptr);
    EXPECT_EQ(info->GetAttributeInfoByName(nullptr), nullptr);

    info = nullptr;
    EXPECT_EQ(glow->GetRefCount(), 1u) << "the attributes are released with the description";
}

TEST(NiShaderInfo, SetRequirementInfoGrowsAndReleasesAReplacedRecord)
{
    NiShaderInfoPtr info = new NiShaderInfo;
    EXPECT_EQ(info->GetImplementationCount(), 0u);
    info->SetImplementationCount(4);
    EXPECT_EQ(info->GetImplementationCount(), 4u);

    NiShaderDescriptionPtr first = new NiShaderDescription;
    first->SetName("Fast");
    // Slot 3 of four makes the record count 3 + 1 = 4, although only one record was set.
    ASSERT_TRUE(info->SetRequirementInfo(3, first));
    EXPECT_EQ(info->GetRequirementInfoCount(), 4u);
    EXPECT_EQ(info->GetRequirementInfo(3), first);
    EXPECT_EQ(info->GetRequirementInfo(0), nullptr) << "slots below stay empty";
    EXPECT_EQ(info->GetRequirementInfo(9), nullptr);
    EXPECT_EQ(first->GetRefCount(), 2u);

    NiShaderDescriptionPtr second = new NiShaderDescription;
    ASSERT_TRUE(info->SetRequirementInfo(3, second));
    EXPECT_EQ(first->GetRefCount(), 1u) << "the replaced record is released, not leaked";
    EXPECT_EQ(info->GetRequirementInfo(3), second);
    EXPECT_FALSE(info->SetRequirementInfo(70000, second)) << "beyond what the slots can hold";

    // Records outlive the description that held them.
    info = nullptr;
    // A count of 1 also shows that the refused call for slot 70000 kept no reference.
    EXPECT_EQ(second->GetRefCount(), 1u);
    EXPECT_STREQ(first->GetName(), "Fast");
}
