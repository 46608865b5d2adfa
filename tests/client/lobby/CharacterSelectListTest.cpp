// Character selection: the character list, the slot records and their models, and new characters.
#include "CharacterSelectTestSupport.h"

#include "client/object/CsC_AvObject.h"
#include "client/object/CsC_PartObject.h"
#include "client/shell/event/ContentsStream.h"
#include "client/shell/event/eGameEvent.h"

#include <cmath>
#include <vector>

namespace lobbytest {
namespace {

using sSlotInfo = CharacterSelectContents::sSlotInfo;

// Records the content's notifications to its window.
class RecordingWindow : public IUIContentObserver<CharacterSelectContents>
{
public:
    // Keeps each notification as its ID with the first integer of its stream. The preset -99 is
    // not a slot number, so a missing value is noticed.
    void Notify(const int& nNotifyID, ContentsStream& kStream) override
    {
        int32_t nValue = -99;
        kStream.ReadInt(nValue);
        kNotes.push_back({nNotifyID, nValue});
    }
    std::vector<std::pair<int, int>> kNotes;
};

class CharacterListTest : public CharacterSelectTest
{
};

TEST_F(CharacterListTest, AListWithoutCharactersChangesToTamerCreation)
{
    SendList({});
    EXPECT_EQ(FLOW_CHARACTER_CREATE, TopFlowAfterFrame());
    EXPECT_FALSE(Select()->HasAnyCharacter());
}

TEST_F(CharacterListTest, CharactersWithoutARememberedSlotSelectSlotZeroAndChangeToSelection)
{
    // The only character is in slot 1, yet slot 0 is expected: the default is the first slot, not
    // the first one with a character.
    SendList({Character(1, 80002)});
    EXPECT_EQ(0, Select()->GetSelectedSlot());
    EXPECT_EQ(FLOW_CHARACTER_SELECT, TopFlowAfterFrame());
}

TEST_F(CharacterListTest, ARememberedSlotStaysSelected)
{
    // Must be set before the list arrives, because the list's handler chooses the selection.
    m_pResist->m_AccountS.nLastSlot = 2;
    SendList({Character(2, 80002)});
    EXPECT_EQ(2, Select()->GetSelectedSlot());
}

TEST_F(CharacterListTest, FourOpenAndOneLockedSlotGiveRecordsZeroToThreeOpenAndFourLocked)
{
    SetServerSlots(4, 1);
    // 4 + 1 slots give records 0 to 4, so the entry for slot 7 has no record to fill.
    SendList({Character(0, 80001), Character(7, 80002)});
    ASSERT_EQ(5u, Select()->GetSlots().size());
    int nExpected = 0;
    for (const sSlotInfo& kSlot : Select()->GetSlots()) {
        EXPECT_EQ(nExpected, kSlot.nSlot);
        // Locked slots come after the open ones, so only the last of the five is locked.
        EXPECT_EQ(nExpected == 4 ? 1 : 0, kSlot.bLocked) << "slot " << nExpected;
        ++nExpected;
    }
    EXPECT_EQ(80001u, Select()->FindSlot(0)->nTamerType);
    EXPECT_EQ(nullptr, Select()->FindSlot(7)) << "an entry for slot 7 is skipped";
    // Two models in all, so the skipped entry did not leave any behind in the manager.
    EXPECT_EQ(2, m_pCharMng->TempChars().GetCount()) << "one tamer and one partner were made";
}

TEST_F(CharacterListTest, TheListClosesTheWaitingBox)
{
    SendList({Character(0, 80001)});
    ASSERT_FALSE(m_kMessages.kClosed.empty());
    EXPECT_EQ(CharacterSelectContents::kMsgWaiting, m_kMessages.kClosed.front());
}

TEST_F(CharacterListTest, FillingPlacesTheTamerWithTwelvePartsAndThePartnerWithItsLevel)
{
    sGateCharacterEntry kEntry = Character(0, 80003, L"Rin", kBigPelko);
    for (int i = 0; i < sGateCharacterEntry::kEquipmentSlots; ++i) {
        // For part 0 the value is 0xFFFE03E8, and the part must come out as 1000 (0x3E8). Each
        // part gets its own number, so swapped parts are noticed too.
        kEntry.aEquipment[i].m_nType = 0xFFFE0000u | static_cast<uint32_t>(1000 + i); // high bits are dropped
        kEntry.aEquipment[i].m_nUsePeriod = 500 + i;
    }
    SendList({kEntry});
    const sSlotInfo* pSlot = Select()->FindSlot(0);
    ASSERT_NE(nullptr, pSlot);
    EXPECT_EQ(L"Town", pSlot->strMapName);
    EXPECT_EQ(1, pSlot->nIconIndex);
    EXPECT_EQ(12, pSlot->nTamerLevel);

    ASSERT_NE(nullptr, pSlot->pTamer);
    // The object stored under the model's own index is the same pointer, so the slot refers to the
    // manager's object and not to a copy.
    EXPECT_EQ(pSlot->pTamer, m_pCharMng->TempChars().ObjectAt(pSlot->pTamer->m_nIDX)) << "made by the manager";
    EXPECT_FLOAT_EQ(-115.0f, pSlot->pTamer->GetPos().x);
    EXPECT_FLOAT_EQ(-115.0f, pSlot->pTamer->GetPos().y);
    EXPECT_FLOAT_EQ(-0.5f, pSlot->pTamer->GetRotation());
    EXPECT_EQ(80003u, pSlot->pTamer->m_nModelID);
    EXPECT_EQ(0x1001u, pSlot->pTamer->m_kCreate.dwPropFlags);
    EXPECT_EQ(0x1100u, pSlot->pTamer->m_kCreate.dwLoadOption);
    for (int i = 0; i < sGateCharacterEntry::kEquipmentSlots; ++i) {
        // The costume (part 5) is dropped by the part object: no costume file exists for the item.
        const uint32_t nExpected = i == CsC_PartObject::PART_COSTUME ? 0u : static_cast<uint32_t>(1000 + i);
        EXPECT_EQ(nExpected, pSlot->pTamer->GetPartInfo(i).nItemID) << "part " << i;
        // Checked for the costume as well: its item ID is dropped to 0, but its extra value, 505,
        // stays.
        EXPECT_EQ(500 + i, pSlot->pTamer->GetPartInfo(i).nExtra) << "part " << i;
    }

    ASSERT_NE(nullptr, pSlot->pPelko);
    EXPECT_FLOAT_EQ(-20.0f, pSlot->pPelko->GetPos().x);
    EXPECT_FLOAT_EQ(-110.0f, pSlot->pPelko->GetPos().y);
    EXPECT_FLOAT_EQ(-0.1f, pSlot->pPelko->GetRotation());
    ASSERT_NE(nullptr, pSlot->pPelko->GetBaseStat());
    EXPECT_EQ(9, pSlot->pPelko->GetBaseStat()->m_nLevel);
    // The scale comes from the partner type: kBigPelko has a size factor, while kPlainPelko in the
    // next test has none and stays at 1.
    EXPECT_FLOAT_EQ(1.3f, pSlot->pPelko->m_fUserScale);
    EXPECT_EQ(nullptr, pSlot->pPet) << "no pet id";
}

TEST_F(CharacterListTest, APartnerWithoutSizeFactorKeepsScaleOneAndAnAbsentMapGivesNoName)
{
    // Two ways to have no map name: 99 is not in the map table, and 0 stands for no map. Both
    // leave the name empty and still fill the slot.
    SendList({Character(0, 80001, L"Rin", kPlainPelko, 99), Character(1, 80001, L"Ann", kPlainPelko, 0)});
    ASSERT_NE(nullptr, Select()->FindSlot(0)->pPelko);
    EXPECT_FLOAT_EQ(1.0f, Select()->FindSlot(0)->pPelko->m_fUserScale);
    EXPECT_TRUE(Select()->FindSlot(0)->strMapName.empty());
    EXPECT_TRUE(Select()->FindSlot(1)->strMapName.empty());
}

TEST_F(CharacterListTest, APetWithASealEntryStandsAtItsSealSizeAndNoneWithout)
{
    sGateCharacterEntry kWithPet = Character(0, 80001);
    // This field of the entry carries the pet's ID, which the slot record keeps as nPetID.
    kWithPet.nPartnerValue2 = kPetLeader;
    sGateCharacterEntry kUnknownPet = Character(1, 80001, L"Ann");
    kUnknownPet.nPartnerValue2 = 46;
    SendList({kWithPet, kUnknownPet});
    const sSlotInfo* pSlot = Select()->FindSlot(0);
    ASSERT_NE(nullptr, pSlot->pPet);
    EXPECT_EQ(kPetModel, pSlot->pPet->m_nModelID);
    EXPECT_FLOAT_EQ(1.5f, pSlot->pPet->m_fUserScale) << "the first seal of the model";
    // Pets are kept in a store of their own, apart from the tamers and partners in TempChars.
    EXPECT_EQ(pSlot->pPet, m_pCharMng->GetPat(pSlot->pPet->m_nIDX));
    EXPECT_EQ(0x1u, pSlot->pPet->m_kCreate.dwPropFlags);
    EXPECT_EQ(0x111u, pSlot->pPet->m_kCreate.dwLoadOption);
    // An ID without a seal entry is still recorded; only the model is left out. Code that uses the
    // pet must therefore test pPet and not the ID.
    EXPECT_EQ(46u, Select()->FindSlot(1)->nPetID);
    EXPECT_EQ(nullptr, Select()->FindSlot(1)->pPet);
}

TEST_F(CharacterListTest, TheIconIndexIsOneTableOverTheTamerTypes)
{
    // The index cannot be computed from the type alone: 80002 and 80003 are swapped, whereas 80004
    // to 80012 give the type less 80001. Types outside the table, such as 80013 and 0, share index
    // 0 with 80001.
    const std::vector<std::pair<uint32_t, int>> kCases = {
        {80003, 1}, {80002, 2}, {80004, 3}, {80005, 4}, {80006, 5}, {80007, 6}, {80008, 7},
        {80009, 8}, {80010, 9}, {80011, 10}, {80012, 11}, {80001, 0}, {80013, 0}, {0, 0}};
    for (const auto& [nType, nIndex] : kCases)
        EXPECT_EQ(nIndex, sSlotInfo::IconIndexOf(nType)) << nType;
}

TEST_F(CharacterListTest, ClearingSlotsGivesTheModelsBackToTheManager)
{
    sGateCharacterEntry kEntry = Character(0, 80001);
    kEntry.nPartnerValue2 = kPetLeader;
    SendList({kEntry});
    // The tamer and the partner make two; the pet is counted separately. These counts show that
    // there was something to give back.
    ASSERT_EQ(2, m_pCharMng->TempChars().GetCount());
    ASSERT_EQ(1, m_pCharMng->Pats().GetCount());
    Select()->ClearSlots();
    EXPECT_EQ(0, m_pCharMng->TempChars().GetCount());
    EXPECT_EQ(0, m_pCharMng->Pats().GetCount());
    // Clearing also ends the selection, since the records it pointed to are gone.
    EXPECT_EQ(-1, Select()->GetSelectedSlot());
    EXPECT_TRUE(Select()->GetSlots().empty());
}

TEST_F(CharacterListTest, ACharacterAddedInSlotTwoFillsAndSelectsItAndNotifiesThree)
{
    SendList({Character(0, 80001)});
    RecordingWindow kWindow;
    Select()->AddObserver(CharacterSelectContents::NOTIFY_ADDED, &kWindow);
    // Watched only to show that it stays silent: a selection notice would add a second note and
    // break the exact comparison below.
    Select()->AddObserver(CharacterSelectContents::NOTIFY_SELECTION, &kWindow);
    sCHARACTER_ADDED kAdded;
    // The entry itself names slot 2, so the event needs no separate slot number.
    kAdded.kEntry = Character(2, 80004, L"Kai");
    g_pGameEventMng->FireEvent(GE_CHARACTER_ADDED, &kAdded);
    Select()->RemoveObserver(&kWindow);
    EXPECT_EQ(80004u, Select()->FindSlot(2)->nTamerType);
    EXPECT_NE(nullptr, Select()->FindSlot(2)->pTamer);
    EXPECT_EQ(2, Select()->GetSelectedSlot());
    EXPECT_EQ((std::vector<std::pair<int, int>>{{CharacterSelectContents::NOTIFY_ADDED, 2}}), kWindow.kNotes)
        << "selected without event 2";
}

TEST_F(CharacterListTest, TheFirstEmptySlotQuerySkipsLockedSlots)
{
    SetServerSlots(2, 1);
    SendList({Character(0, 80001)});
    // Neither a slot nor the -1 for "none", so the check proves that the handler wrote an answer
    // through the pointer.
    int nAnswer = -7;
    g_pGameEventMng->FireEvent(GE_FIRST_EMPTY_SLOT, &nAnswer);
    EXPECT_EQ(1, nAnswer) << "[character, empty open, empty locked]";

    SendList({Character(0, 80001), Character(1, 80002, L"Ann")});
    // The variable still holds 1 from the first query, so -1 can only come from a new answer.
    g_pGameEventMng->FireEvent(GE_FIRST_EMPTY_SLOT, &nAnswer);
    EXPECT_EQ(-1, nAnswer) << "[character, character, empty locked]: a locked slot takes no new character";
    g_pGameEventMng->FireEvent(GE_FIRST_EMPTY_SLOT, nullptr); // nothing to answer into
}

} // namespace
} // namespace lobbytest
