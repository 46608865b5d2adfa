/*
 * Turns short descriptions of families and decks into table files, loads them through the real
 * table classes and puts the results behind the global table pointers. The files are built in
 * memory, written to the object's own directory and read back, while the model table is loaded
 * straight from bytes. The previous pointers are saved on construction and restored on
 * destruction, so two sets alive at once must be destroyed in the reverse order of their making. A
 * separate helper fires one server record on the event bus, and it has an effect only once the
 * model has built an entry for that family.
 */
#include "EncyclopediaTestSupport.h"

#include "client/network/CarePayloads.h"
#include "client/shell/event/GameEventMng.h"
#include "client/table/CsEvolutionMng_records.h"
#include "client/windows/character/EncyclopediaContents.h"
#include "client/table/CsPelkoMng_records.h"
#include "client/table/CsTableBase.h"

#include "support/ByteWriter.h"
#include "support/TableFileWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cwchar>

namespace test {

namespace {

// Text longer than the field is cut to N - 1 characters. wcsncpy writes no terminator when it
// cuts, so the last element is set by hand.
template <size_t N> void SetText(wchar_t (&szTarget)[N], const std::wstring& strText)
{
    std::wcsncpy(szTarget, strText.c_str(), N - 1);
    szTarget[N - 1] = L'\0';
}

// Makes a file of nCounts sections with no records, for tables that must be present but are not
// tested.
std::string Empty(int nCounts)
{
    TableFileWriter kFile;
    for (int i = 0; i < nCounts; ++i)
        kFile.Count(0);
    return kFile.Str();
}

bool Contains(const std::vector<int>& kList, int n) { return std::find(kList.begin(), kList.end(), n) != kList.end(); }

std::string ModelPath(int32_t nForm) { return "Data\\Pelko\\" + std::to_string(nForm) + ".nif"; }

// A creature listed for the slot in kForms wins over the usual form number. This is how two
// families can share one creature.
int32_t CreatureOf(const BookFamily& kFamily, int nSlot)
{
    for (const auto& [nNumber, nCreature] : kFamily.kForms) {
        if (nNumber == nSlot)
            return nCreature;
    }
    return FormOf(kFamily.nID, nSlot);
}

} // namespace

void FireBookEntry(uint32_t nFamily, uint16_t nLevel, std::vector<uint8_t> kFlags, std::array<uint16_t, 4> anATBLCTEV,
                   uint16_t nSize, uint8_t bRewarded)
{
    sENCYCLOPEDIA_ENTRY kEntry;
    kEntry.nEntryID = nFamily;
    kEntry.nValue = nLevel;
    // At most eight flags are copied, and extra ones are dropped. Flag 0 belongs to slot 1.
    for (size_t i = 0; i < kFlags.size() && i < 8; ++i)
        kEntry.aFlag[i] = kFlags[i];
    for (size_t i = 0; i < 4; ++i)
        kEntry.aValue[i] = anATBLCTEV[i];
    kEntry.nValue2 = nSize;
    kEntry.nValue3 = bRewarded;
    g_pGameEventMng->FireEvent(EncyclopediaContents::EVENT_ENTRY, &kEntry);
}

EncyclopediaTables::EncyclopediaTables(const std::vector<BookFamily>& kFamilies, const std::vector<BookDeck>& kDecks,
                                       const std::vector<int32_t>& kExceptions, const std::vector<int32_t>& kNoModel)
    : m_pSavedEvolution(g_pEvolutionMng), m_pSavedCreatures(g_pPelkoMng), m_pSavedTactics(g_pTacticsMng),
      m_pSavedModels(g_pModelTable)
{
    TableFileWriter kEvolution;
    std::vector<CsPelkoMng::sINFO> kCreatures;
    std::vector<int32_t> kModels;
    TableFileWriter kTactics;
    kEvolution.Count(static_cast<int32_t>(kFamilies.size()));
    kTactics.Count(0).Count(static_cast<int32_t>(kFamilies.size()));
    for (const BookFamily& kFamily : kFamilies) {
        // A family starts with its id, a zero word and the number of slot records that follow.
        kEvolution.I32(kFamily.nID).I32(0).Count(static_cast<int32_t>(kFamily.kSlotNumbers.size()));
        for (int nSlot : kFamily.kSlotNumbers) {
            CsEvolutionMng::sEVO_SLOT kSlot{};
            kSlot.nCreatureID = CreatureOf(kFamily, nSlot);
            const uint32_t nEnabled = Contains(kFamily.kDisabled, nSlot) ? 0u : 1u;
            // The slot number sits in the low 16 bits and the enabled word above it. Slot 2 is
            // written as 0x10002 when enabled and as 0x00002 when disabled, so a disabled slot
            // still has a record.
            kSlot.nSlotNumber = static_cast<int32_t>((nEnabled << 16) | static_cast<uint32_t>(nSlot));
            kEvolution.Record(kSlot);
            const auto nForm = static_cast<uint32_t>(kSlot.nCreatureID);
            // A creature may appear in several trees but gets one creature record and one model.
            // The slot record is already written at this point, so skipping the rest loses
            // nothing.
            if (std::any_of(kCreatures.begin(), kCreatures.end(),
                            [nForm](const CsPelkoMng::sINFO& k) { return k.nId == nForm; }))
                continue;  // families sharing a form
            CsPelkoMng::sINFO kCreature{};
            kCreature.nId = static_cast<uint32_t>(kSlot.nCreatureID);
            SetText(kCreature.szName, L"Form " + std::to_wstring(kSlot.nCreatureID));
            kCreature.nEvoType = kFormEvolutionType;
            const bool bModel = std::find(kNoModel.begin(), kNoModel.end(), kSlot.nCreatureID) == kNoModel.end();
            // A creature without a model gets a model id that is missing from the model table.
            // 20103 becomes 920103, so the creature is found but the search for its model fails.
            kCreature.nModelId = static_cast<uint32_t>(kSlot.nCreatureID) + (bModel ? 0u : 900000u);
            kCreatures.push_back(kCreature);
            if (bModel)
                kModels.push_back(kSlot.nCreatureID);
        }
        CsTacticsMng::sEXPLAIN kExplain{};
        kExplain.nID = kFamily.nID;
        SetText(kExplain.szName, kFamily.strName);
        SetText(kExplain.szText, kFamily.strDesc);
        kTactics.I32(kFamily.nID).Record(kExplain);
    }
    kEvolution.Count(0);
    kTactics.Count(0);

    TableFileWriter kBook;
    kBook.Count(0);  // elements
    kBook.Count(static_cast<int32_t>(kExceptions.size()));
    for (int32_t nID : kExceptions) {
        CsPelkoMng::sEXCEPTION kException{};
        kException.nId = nID;
        kBook.Record(kException);
    }
    // Decks are written twice, first their names and effects, then their members. The two sections
    // are joined by the deck id, which must be the same in both.
    kBook.Count(static_cast<int32_t>(kDecks.size()));
    for (const BookDeck& kDeck : kDecks) {
        CsPelkoMng::sBOOK_DECK kRecord{};
        kRecord.nId = kDeck.nID;
        SetText(kRecord.szName, kDeck.strName);
        // Each of the six columns holds one property for all three effects, so index k of all of
        // them together describes effect k.
        for (int k = 0; k < 3; ++k) {
            const auto i = static_cast<size_t>(k);
            kRecord.aValue1[k] = kDeck.anActivation[i];
            kRecord.aValue2[k] = kDeck.anTrigger[i];
            kRecord.aValue3[k] = kDeck.anEffect[i];
            kRecord.aValue4[k] = kDeck.anValue[i];
            kRecord.aValue5[k] = kDeck.anChance[i];
            kRecord.aValue6[k] = kDeck.anDuration[i];
        }
        kBook.Record(kRecord);
    }
    kBook.Count(static_cast<int32_t>(kDecks.size()));
    for (const BookDeck& kDeck : kDecks) {
        kBook.U16(kDeck.nID).U16(static_cast<uint16_t>(kDeck.kMembers.size()));
        for (const auto& kMember : kDeck.kMembers) {
            CsPelkoMng::sCOMPOSITION kRecord{};
            // The three numbers of a member are the family, the second value and the creature, in
            // that order.
            kRecord.nCol3 = kMember[0];
            kRecord.nCol5 = kMember[1];
            kRecord.nCol6 = kMember[2];
            kBook.Record(kRecord);
        }
    }

    TableFileSet kFiles;
    kFiles.Add("PelkoEvo.bin", kEvolution.Str());
    kFiles.Add("Pelko_List.bin", TableFileWriter().PlainSection(kCreatures).Str());
    kFiles.Add("Ride.bin", Empty(1));
    kFiles.Add("New_Element.bin", Empty(2));
    kFiles.Add("Pelko_Book.bin", kBook.Str());
    kFiles.Add("Data_Exchange.bin", Empty(1));
    kFiles.Add("Tactics.bin", kTactics.Str());
    // The files must be on disk before the Load calls, which read them from this directory.
    kFiles.WriteLoose(m_kDir.Path());
    const std::string kFolder = m_kDir.Narrow();
    // A constructor cannot use fatal assertions, so a failed load is recorded as a failure and
    // construction goes on.
    EXPECT_TRUE(m_kEvolution.Load(kFolder.c_str(), FT_FILE));
    EXPECT_TRUE(m_kCreatures.Load(kFolder.c_str(), FT_FILE));
    EXPECT_TRUE(m_kTactics.Load(kFolder.c_str(), FT_FILE));

    ByteWriter kModelFile;
    kModelFile.U32(static_cast<uint32_t>(kModels.size()));
    // One record is the id, the path in a field of 160 bytes, three floats, an integer and 16 zero
    // bytes. The layout has to match what LoadFromBytes reads, since nothing in the data marks
    // where a record starts.
    for (int32_t nModel : kModels)
        kModelFile.U32(static_cast<uint32_t>(nModel)).FixedText(ModelPath(nModel), 160).F32(1.0f).F32(1.0f).F32(1.0f).I32(0).Zeros(16);
    const std::string kBytes = kModelFile.Str();
    EXPECT_TRUE(m_kModels.LoadFromBytes(std::vector<uint8_t>(kBytes.begin(), kBytes.end())));

    // The globals are switched only after all four tables are loaded, so no code sees them half
    // filled.
    g_pEvolutionMng = &m_kEvolution;
    g_pPelkoMng = &m_kCreatures;
    g_pTacticsMng = &m_kTactics;
    g_pModelTable = &m_kModels;
}

EncyclopediaTables::~EncyclopediaTables()
{
    // The old pointers return before the tables are emptied, so the globals never point at deleted
    // contents.
    g_pEvolutionMng = m_pSavedEvolution;
    g_pPelkoMng = m_pSavedCreatures;
    g_pTacticsMng = m_pSavedTactics;
    g_pModelTable = m_pSavedModels;
    m_kModels.Clear();
    m_kTactics.Delete();
    m_kCreatures.Delete();
    m_kEvolution.Delete();
}

} // namespace test
