// The quick-slot sets: read on first use, kept, written with the character.
#include "ResistTestFolder.h"

#include "support/ByteWriter.h"

#include <gtest/gtest.h>

#include <string>

using namespace resist_test;

namespace {

class ResistQuickSlots : public ResistFolderTest
{
};

TEST_F(ResistQuickSlots, AnOwnerWithoutAFileOrWithAnotherVersionHasNoSet)
{
    cResist kSettings;
    LoadCharacter(kSettings);
    EXPECT_EQ(nullptr, kSettings.GetQuickSlots(kCharacter)) << "no file";

    test::ByteWriter kFile;
    // The 1360 data bytes are 20 pages of 68: eight 8-byte slots and 4 bytes for the in-use flag
    // and its padding. Zeros are used because an empty default slot has id 0x1FFFF, so a 0 can
    // only come from the file.
    kFile.U32(259).U32(1360).Zeros(1360);
    m_kFolder.WriteFile(QuickSlotFile(kCharacter), kFile.Str());
    EXPECT_EQ(nullptr, kSettings.GetQuickSlots(kCharacter)) << "version 259";

    // The same settings object has already failed twice for this owner. It must look at the file
    // again, so a miss may not be remembered.
    kFile.PatchU32(0, 260);
    m_kFolder.WriteFile(QuickSlotFile(kCharacter), kFile.Str());
    cResist::sCHAR_QUICKSLOT* pSet = kSettings.GetQuickSlots(kCharacter);
    ASSERT_NE(nullptr, pSet) << "version 260";
    EXPECT_EQ(0u, pSet->aPage[0].aSlot[0].nID) << "read from the file";
    EXPECT_EQ(pSet, kSettings.GetQuickSlots(kCharacter)) << "kept once read";
}

TEST_F(ResistQuickSlots, EachOwnerHasItsOwnFileWrittenWithTheCharacter)
{
    // Begins with the character's own name, so the two sets stay apart only if the whole owner
    // name picks the file.
    const std::wstring kExtraOwner = std::wstring(kCharacter) + L"_A";
    {
        cResist kSettings;
        LoadCharacter(kSettings);
        for (const wchar_t* szOwner : {kCharacter, kExtraOwner.c_str(), L"Partner"}) {
            ASSERT_EQ(nullptr, kSettings.GetQuickSlots(szOwner));
            cResist::sCHAR_QUICKSLOT* pSet = kSettings.SetQuickSlots(szOwner, DefaultQuickSlots());
            ASSERT_EQ(pSet, kSettings.GetQuickSlots(szOwner));
        }
        // The returned pointer leads to the kept set itself: a change made through it is what the
        // save writes.
        kSettings.GetQuickSlots(kExtraOwner.c_str())->aPage[0].aSlot[7] = {2, 42};
        kSettings.SaveQuickSlots();
    }
    // The size is the 8-byte header plus 1360 data bytes.
    for (const wchar_t* szOwner : {kCharacter, kExtraOwner.c_str(), L"Partner"})
        EXPECT_EQ(1368u, Bytes(QuickSlotFile(szOwner)).size()) << "owner hash " << Hash(szOwner);

    cResist kReader;
    LoadCharacter(kReader);
    cResist::sCHAR_QUICKSLOT* pExtra = kReader.GetQuickSlots(kExtraOwner.c_str());
    ASSERT_NE(nullptr, pExtra);
    EXPECT_EQ(42u, pExtra->aPage[0].aSlot[7].nID);
    // Slot 7 was changed in the other owner's set only, so here it must still hold the id of an
    // empty slot.
    EXPECT_EQ(0x1FFFFu, kReader.GetQuickSlots(kCharacter)->aPage[0].aSlot[7].nID) << "the tamer's own set";
}

TEST_F(ResistQuickSlots, TheDefaultSetIsEmptyWithNoPageInUse)
{
    const auto pSet = DefaultQuickSlots();
    EXPECT_EQ(260u, pSet->header.nVersion);
    EXPECT_EQ(1360u, pSet->header.nSize);
    for (const sQUICKSLOT& kPage : pSet->aPage) {
        EXPECT_EQ(0, kPage.bInUse);
        for (const sQUICKSLOT::sENTRY& kSlot : kPage.aSlot) {
            EXPECT_EQ(0u, kSlot.nKind);
            EXPECT_EQ(0x1FFFFu, kSlot.nID);
        }
    }
}

} // namespace
