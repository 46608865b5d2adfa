/*
 * Writes the creature and evolution tables of one evolution tree as binary files, loads them
 * through the real managers and installs those as g_pPelkoMng and g_pEvolutionMng for as long as a
 * PartnerTables lives. The two files have to agree: each creature named by a slot entry also has a
 * creature record, while the monsters stand in no slot. The path finder double, the partner and
 * the slot records for it complete the set.
 */
#include "PelkoUserTestSupport.h"

#include "client/table/CsEvolutionMng_records.h"
#include "client/table/CsPelkoMng_records.h"
#include "client/table/CsTableBase.h"
#include "support/TableFileWriter.h"

#include <cstring>
#include <gtest/gtest.h>

namespace user_test {

namespace {

// Model and creature share one number, and whatever is not set here stays zero, so a test sees
// only the differences CreatureFile adds.
CsPelkoMng::sINFO Creature(uint32_t nID, int32_t nType, int32_t nAttribute)
{
    CsPelkoMng::sINFO kCreature{};
    kCreature.nId = nID;
    kCreature.nModelId = nID;
    kCreature.nEvoType = nType;
    kCreature.nAttribute = nAttribute;
    std::wcsncpy(kCreature.szName, L"Partner", 63);
    for (float& fDistance : kCreature.aDistance)
        fDistance = 300.0f;
    return kCreature;
}

// An enabled slot entry (the enabled word above the slot number) of a creature.
CsEvolutionMng::sEVO_SLOT Entry(uint32_t nID, int32_t nSlot, uint16_t nLevel)
{
    CsEvolutionMng::sEVO_SLOT kSlot{};
    kSlot.nCreatureID = static_cast<int32_t>(nID);
    // The enabled word is the upper half: slot 2 becomes 0x10002.
    kSlot.nSlotNumber = nSlot | (1 << 16);
    kSlot.nCol32 = nLevel;
    // The evolution kind; kItem replaces it with 3 below.
    kSlot.nCol36 = 1;
    return kSlot;
}

std::string CreatureFile()
{
    // Only this form has skill entries; the other creatures keep zeros there.
    CsPelkoMng::sINFO kSkilled = Creature(kLevel10, 1, 1);
    kSkilled.aCol48[0].nFirst = kFormSkillA;
    kSkilled.aCol48[1].nFirst = kFormSkillB;
    const std::vector<CsPelkoMng::sINFO> kCreatures = {
        Creature(kBase, 1, 1),  kSkilled, Creature(kOpening, 1, 1), Creature(kJoint, 1, 1),
        Creature(kQuest, 1, 1), Creature(kItem, 1, 1),    Creature(kType7, 7, 1),    Creature(kLevel20, 1, 1),
        Creature(kDisabled, 1, 1),
        Creature(kMonster, 1, 2),     // attribute 2 against the partner's 1: relation 1
        Creature(kMonster + 1, 1, 1), // the same attribute: relation 2
        Creature(kMonster + 2, 1, 0), // no attribute: relation 0
    };
    return test::TableFileWriter().PlainSection(kCreatures).Str();
}

std::string EvolutionFile()
{
    CsEvolutionMng::sEVO_SLOT kRoot = Entry(kBase, 1, 0);
    // The link index is the quick-evolution button, the value the slot it leads to.
    kRoot.aLink[0].nSlotNumber = 2;
    kRoot.aLink[1].nSlotNumber = 7;
    kRoot.aLink[2].nSlotNumber = 8;
    CsEvolutionMng::sEVO_SLOT kOpen = Entry(kOpening, 3, 0);
    kOpen.nCol34 = 1;
    CsEvolutionMng::sEVO_SLOT kJointSlot = Entry(kJoint, 4, 0);
    kJointSlot.nCol35 = 1;
    // The same column holds the joint partner here and the quest number in slot 5; 32001 still
    // fits its 16 bits.
    kJointSlot.nCol33 = static_cast<uint16_t>(kBase);
    CsEvolutionMng::sEVO_SLOT kQuestSlot = Entry(kQuest, 5, 0);
    kQuestSlot.nCol33 = kQuestID;
    CsEvolutionMng::sEVO_SLOT kLevelSlot = Entry(kLevel10, 2, 10);
    kLevelSlot.nCol43 = kEvolutionItem;
    kLevelSlot.nCol45 = kEvolutionItemCount;
    kJointSlot.nCol47 = kFusionChipType;
    kJointSlot.nCol48 = 1;
    CsEvolutionMng::sEVO_SLOT kItemSlot = Entry(kItem, 6, 0);
    kItemSlot.nCol36 = 3;
    CsEvolutionMng::sEVO_SLOT kOff = Entry(kDisabled, 9, 0);
    // Overwrites the combined value from Entry (0x10009) with the bare slot number, which clears
    // the enabled word.
    kOff.nSlotNumber = 9;
    // The entries are copied here, so each of their fields must be set before this point.
    const std::vector<CsEvolutionMng::sEVO_SLOT> kSlots = {
        kRoot, kLevelSlot, kOpen, kJointSlot, kQuestSlot, kItemSlot, Entry(kType7, 7, 20),
        Entry(kLevel20, 8, 20), kOff,
    };
    test::TableFileWriter kFile;
    // The file has two parts, each led by its own count: one tree with its base creature and
    // slots, then one charge setting.
    kFile.I32(1).I32(static_cast<int32_t>(kBase)).I32(1).PlainSection(kSlots);
    // One charge level: creature type 1 drains 2 a second.
    CsEvolutionMng::sCHARGE_SETTING kCharge{};
    kCharge.aEntry[0] = { 1, 0, 1, 2, 0 };
    kFile.I32(1).Record(kCharge);
    return kFile.Str();
}

std::string Sections(int nCount)
{
    test::TableFileWriter kFile;
    for (int i = 0; i < nCount; ++i)
        kFile.Count(0);
    return kFile.Str();
}

} // namespace

PartnerTables::PartnerTables() : m_pSavedCreatures(g_pPelkoMng), m_pSavedEvolution(g_pEvolutionMng)
{
    // The loaders receive only the folder, so the files must lie in it under these names. The four
    // made by Sections are present but hold no records.
    test::TableFileSet kFiles;
    kFiles.Add("Bin\\Pelko_List.bin", CreatureFile());
    kFiles.Add("Bin\\Ride.bin", Sections(1));
    kFiles.Add("Bin\\New_Element.bin", Sections(2));
    kFiles.Add("Bin\\Pelko_Book.bin", Sections(4));
    kFiles.Add("Bin\\Data_Exchange.bin", Sections(1));
    kFiles.Add("Bin\\PelkoEvo.bin", EvolutionFile());
    kFiles.WriteLoose(m_kDir.Path());
    const std::string strBin = m_kDir.Narrow() + "\\Bin";
    // EXPECT rather than ASSERT, because a fatal assertion cannot return from a constructor; after
    // a failed load the test goes on with the failure recorded.
    EXPECT_TRUE(m_kCreatures.Load(strBin.c_str(), FT_FILE));
    EXPECT_TRUE(m_kEvolution.Load(strBin.c_str(), FT_FILE));
    g_pPelkoMng = &m_kCreatures;
    g_pEvolutionMng = &m_kEvolution;
}

PartnerTables::~PartnerTables()
{
    // The globals go back first, so they never point at emptied tables. Nested instances must end
    // in reverse order for this to restore the right ones.
    g_pPelkoMng = m_pSavedCreatures;
    g_pEvolutionMng = m_pSavedEvolution;
    m_kCreatures.Delete();
    m_kEvolution.Delete();
}

// The routes the finder hands out are never read: only their presence tells a path exists.
namespace {
int32_t s_nRouteToken = 0;
int32_t s_nAgentToken = 0;
} // namespace

CsPathAgent* PartnerFinder::PlaceAgent(CsPath& kRecord, float, float)
{
    // Every record gets the same address, a mere non-null handle that must not be dereferenced or
    // freed; DestroyAgent therefore does nothing.
    kRecord.pAgent = reinterpret_cast<CsPathAgent*>(&s_nAgentToken);
    return kRecord.pAgent;
}

bool PartnerFinder::IsMovablePosition(CsPath&, float fX, float fY)
{
    // Each axis must be closer than 0.5: a block at (10, 10) refuses (10.4, 9.6) but lets (10.5,
    // 10) pass.
    for (const auto& kPoint : kBlocked)
        if (std::abs(kPoint.first - fX) < 0.5f && std::abs(kPoint.second - fY) < 0.5f)
            return false;
    return true;
}

bool PartnerFinder::FindPath(CsPath& kRecord, float fX, float fY)
{
    // kBlocked is not consulted, so a path to a refused point is logged and found as well.
    kPaths.emplace_back(fX, fY);
    kRecord.pPath = reinterpret_cast<CsPathRoute*>(&s_nRouteToken);
    kRecord.nPointCount = 3;
    return true;
}

Partner::Partner(int32_t nSlot, uint32_t nCreatureID, uint32_t nIDX)
{
    sCREATE_INFO kCreate;
    kCreate.dwPropFlags = PF_ANIMATION | 0x10 | PF_ATTACK | PF_EFFECT;
    kCreate.dwLoadOption = kLoadOptionStatBlock;
    // The base is kBase whatever creature is asked for, so passing kLevel10 gives an evolved form
    // of the same tree.
    InitUser(nIDX, nCreatureID, kBase, 0.0f, 0.0f, 0.0f, 0.0f, L"Agumon", &kCreate, nSlot, 0);
}

Partner::~Partner()
{
    // Done here, while the object is still a Partner, so that virtual calls during the teardown
    // reach its overrides.
    PreDelete();
    ResetObject();
}

std::vector<sEVOLUTION_SLOT> SlotRecords(const std::vector<uint32_t>& kFlags)
{
    std::vector<sEVOLUTION_SLOT> kRecords(CPelkoUser::kSlotCount);
    // Flag i goes to record i + 1; flags beyond the last record are dropped, and records without a
    // flag keep their default.
    for (size_t i = 0; i < kFlags.size() && i + 1 < kRecords.size(); ++i)
        kRecords[i + 1].nFlags = kFlags[i];
    return kRecords;
}

} // namespace user_test
