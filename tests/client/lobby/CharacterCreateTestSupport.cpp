/*
 * Builds small binary tables in memory, writes them as loose files into the test program's folder
 * and loads them through the tables' own Load, so the tests run on the real parsing code. Set-up
 * then saves the global table pointers and points them at the fixture's tables; tear-down resets
 * the creation contents, puts the pointers back and empties the tables, in that order. The rows
 * are interlinked by ID across files, and some links are left open on purpose to exercise missing
 * records. Changing a row here therefore changes counts and texts expected in the request and
 * window tests.
 */
#include "CharacterCreateTestSupport.h"

#include "client/network/cCliGate.h"
#include "client/shell/contents/eContentsID.h"
#include "client/table/CsEvolutionMng_records.h"
#include "client/table/CsItemMng_records.h"
#include "client/table/CsPelkoMng_records.h"
#include "client/table/CsSkillMng_records.h"

#include "support/ByteWriter.h"
#include "support/TableFileWriter.h"

#include <cwchar>
#include <iterator>
#include <string>
#include <vector>

namespace lobbytest {

namespace {

// Used both for the paths written and for the folder given to Load, so the two cannot drift apart.
constexpr const char* kCreateDir = "CreateBin";

// Copies at most N - 1 characters and does not touch the last one. The target must be zeroed
// beforehand for a long text to end properly, which is why the records here are created with {}.
template <size_t N> void SetText(wchar_t (&szTarget)[N], const wchar_t* szText)
{
    std::wcsncpy(szTarget, szText, N - 1);
}

// A file of nothing but zero counts, one for each section its reader expects; Empties(4) gives
// four empty sections.
std::string Empties(int nCounts)
{
    test::TableFileWriter kFile;
    for (int i = 0; i < nCounts; ++i)
        kFile.Count(0);
    return kFile.Str();
}

// The values that vary between the tamer rows, not the layout in the file: CreationFile writes a
// further zero between the flags and the voice.
struct sTAMER_ROW
{
    uint32_t nID;
    uint8_t nOffered;
    uint8_t nCreatable;
    const char* szVoice;
    int32_t nIcon;
    std::vector<uint32_t> kCostumes;
};
struct sPARTNER_ROW
{
    uint32_t nID;
    uint8_t nOffered;
    uint8_t nCreatable;
    const char* szVoice;
};

// The rows differ in one respect each, so a test can tell the reasons apart: offered and
// creatable, not offered, not creatable, and no record in the tamer or creature table.
std::string CreationFile()
{
    const std::vector<sTAMER_ROW> kTamers = {{80001, 1, 1, "Voice\\Rin.wav", 3, {9001, 9002}},
                                             {80002, 0, 1, "Voice\\Hidden.wav", 4, {}},
                                             {80003, 1, 0, "", 5, {}},
                                             {80004, 1, 1, "Voice\\None.wav", 6, {}}};
    const std::vector<sPARTNER_ROW> kPartners = {{31001, 1, 1, "Voice\\Koro.wav"},
                                                 {31002, 0, 1, "Voice\\Hidden.wav"},
                                                 {31003, 1, 0, "Voice\\Pal.wav"},
                                                 {31004, 1, 1, ""}};
    test::TableFileWriter kFile;
    kFile.Count(static_cast<int32_t>(kTamers.size()));
    for (const sTAMER_ROW& k : kTamers) {
        // The order of the writes is the file format. The costume count precedes the IDs, so 80001
        // ends with 2, 9001, 9002 and 80004 with a single 0.
        kFile.U32(k.nID).U8(k.nOffered).U8(k.nCreatable).I32(0).Text(k.szVoice).I32(k.nIcon);
        kFile.I32(static_cast<int32_t>(k.kCostumes.size()));
        for (const uint32_t nCostume : k.kCostumes)
            kFile.U32(nCostume);
    }
    kFile.Count(static_cast<int32_t>(kPartners.size()));
    for (const sPARTNER_ROW& k : kPartners)
        kFile.U32(k.nID).U8(k.nOffered).U8(k.nCreatable).Text(k.szVoice);
    return kFile.Str();
}

// Skills fill aValue from the front and the places left over stay 0. The list must not be longer
// than aValue, as the index is not checked.
CsTamerMng::sTAMER Tamer(int32_t nID, const wchar_t* szName, uint8_t nGroup, std::initializer_list<int32_t> kSkills)
{
    CsTamerMng::sTAMER kTamer{};
    kTamer.nTamerID = nID;
    SetText(kTamer.szName, szName);
    SetText(kTamer.szDesc, L"A tamer of the tests");
    SetText(kTamer.szText28, L"Spring");
    kTamer.nType = nGroup;
    int i = 0;
    for (const int32_t nSkill : kSkills)
        kTamer.aValue[i++] = nSkill;
    return kTamer;
}

// 80002 and 80004 get no record. Rin's list holds a 0 and then 3999, a code with a skill record
// but no tamer skill, so the tamer window is expected to show just 1500 and 2500.
std::string TamerFile()
{
    test::TableFileWriter kFile;
    kFile.PlainSection(std::vector<CsTamerMng::sTAMER>{Tamer(80001, L"Rin", 2, {1500, 2500, 0, 3999}),
                                                        Tamer(80003, L"Kai", 3, {4001, 1500})});
    kFile.Count(0); // emotions
    return kFile.Str();
}

// The ID is stored a second time in a 16-bit column; the largest used here, 4001, fits.
CsSkillMng::sINFO Skill(int32_t nID, const wchar_t* szName)
{
    CsSkillMng::sINFO kSkill{};
    kSkill.nCode = nID;
    SetText(kSkill.szName, szName);
    SetText(kSkill.szDesc, L"Hits hard");
    kSkill.nCol31 = static_cast<uint16_t>(nID);
    return kSkill;
}

// Four skills exist, but only 1500 and 2500 are also tamer skills. That difference is what
// separates the tamer's skill list from the partner's, which shows all four for Agu.
std::string SkillFile()
{
    CsSkillMng::sTAMER_SKILL kFirst{};
    kFirst.nIndex = 1;
    kFirst.nSkillCode = 1500;
    CsSkillMng::sTAMER_SKILL kSecond{};
    kSecond.nIndex = 2;
    kSecond.nSkillCode = 2500;
    test::TableFileWriter kFile;
    kFile.PlainSection(std::vector<CsSkillMng::sINFO>{Skill(1500, L"Slash"), Skill(2500, L"Guard"),
                                                       Skill(3999, L"Roar"), Skill(4001, L"Dash")});
    kFile.PlainSection(std::vector<CsSkillMng::sTAMER_SKILL>{kFirst, kSecond});
    kFile.Count(0); // area checks
    return kFile.Str();
}

// One row for stat group 2 at level 1, so Rin has values and Kai, in group 3, has none. The
// sections have no names in the file: the empty counts and the bare records must stay in this
// order or what follows is read from the wrong place.
std::string BaseFile()
{
    CsBaseMng::sLEVEL_BASE kRow{};
    kRow.nKey = 2001;
    kRow.nLevel = 1;
    kRow.nMaxHP = 100;
    kRow.nMaxDS = 200;
    kRow.nStat = 30;
    kRow.nDefence = 40;
    kRow.nEvasion = 100;
    kRow.nAttack = 50;
    kRow.nHitRate = 60;
    test::TableFileWriter kFile;
    kFile.PlainSection(std::vector<CsBaseMng::sLEVEL_BASE>{kRow});
    kFile.Count(0); // partner level bases
    kFile.Count(0); // map information
    kFile.Count(0); // jump boosters
    kFile.Record(0.0f);
    kFile.Count(0); // guild levels
    kFile.Record(CsBaseMng::sLIMIT{});
    const float afPersonStore[3] = {};
    kFile.Record(afPersonStore);
    kFile.Count(0).Count(0); // hired shops, fatigue penalties
    // Type names 1 and 5. Agu has type 5 and shows "Champion"; Gabu has type 0, which has no row
    // of its own, and the window test expects "Rookie" for it.
    kFile.Count(2);
    kFile.I32(1).WideText(L"Rookie").U32(100);
    kFile.I32(5).WideText(L"Champion").U32(100);
    return kFile.Str();
}

// Each skill goes into the first member of its aCol48 entry, the other members staying 0. The list
// must fit the array.
CsPelkoMng::sINFO Creature(uint32_t nID, uint32_t nModel, const wchar_t* szName, int32_t nType, int32_t nAttribute,
                           std::initializer_list<uint32_t> kSkills)
{
    CsPelkoMng::sINFO kCreature{};
    kCreature.nId = nID;
    kCreature.nModelId = nModel;
    SetText(kCreature.szName, szName);
    kCreature.nEvoType = nType;
    kCreature.nAttribute = nAttribute;
    int i = 0;
    for (const uint32_t nSkill : kSkills)
        kCreature.aCol48[i++].nFirst = nSkill;
    return kCreature;
}

// Model IDs are the creature IDs plus 30000. 31004 and 31099 are left out, so a partner row and an
// evolution slot point to no creature. Gabu's 0 between two valid skills tests where a skill list
// ends.
std::string CreatureFile()
{
    return test::TableFileWriter()
        .PlainSection(std::vector<CsPelkoMng::sINFO>{
            Creature(31001, 61001, L"Koro", 1, 1, {}), Creature(31003, 61003, L"Pal", 0, 0, {1500}),
            Creature(31011, 61011, L"Agu", 5, 2, {1500, 2500, 3999, 4001}),
            Creature(31012, 61012, L"Gabu", 0, 6, {1500, 0, 2500}), Creature(31013, 61013, L"Hidden", 1, 1, {}),
            Creature(31014, 61014, L"Late", 1, 1, {}), Creature(31031, 61031, L"Tog", 1, 5, {})})
        .Str();
}

std::string TacticsFile()
{
    CsTacticsMng::sEXPLAIN kExplain{};
    kExplain.nID = kPartnerPal;
    SetText(kExplain.szName, L"Pal");
    SetText(kExplain.szText, L"Shy and kind");
    test::TableFileWriter kFile;
    kFile.Count(0); // eggs
    // The ID is written twice, as the key before the record and inside it. Koro has no entry,
    // which gives the window its "No information" case.
    kFile.Count(1).I32(kPartnerPal).Record(kExplain);
    kFile.Count(0); // strengthen settings
    return kFile.Str();
}

// The slot number with the creation flag in the word above it.
CsEvolutionMng::sEVO_SLOT Slot(int32_t nCreature, int32_t nNumber, uint16_t nCreationFlag)
{
    CsEvolutionMng::sEVO_SLOT kSlot{};
    kSlot.nCreatureID = nCreature;
    // Flag 1 and slot 2 give 0x00010002, or 65538. The number has to fit the low 16 bits,
    // otherwise it would spill into the flag; the unsigned casts keep the shift clear of the sign
    // bit.
    kSlot.nSlotNumber = static_cast<int32_t>((static_cast<uint32_t>(nCreationFlag) << 16) | static_cast<uint32_t>(nNumber));
    return kSlot;
}

void Tree(test::TableFileWriter& kFile, int32_t nBase, const std::vector<CsEvolutionMng::sEVO_SLOT>& kSlots)
{
    kFile.I32(nBase).I32(0).Count(static_cast<int32_t>(kSlots.size()));
    for (const CsEvolutionMng::sEVO_SLOT& kSlot : kSlots)
        kFile.Record(kSlot);
}

// Of Koro's five slots the window is expected to list two, Agu and Gabu. Pal's tree begins with
// Pal itself, so its own form and Tog make two.
std::string EvolutionFile()
{
    test::TableFileWriter kFile;
    kFile.Count(2);
    Tree(kFile, kPartnerKoro,
         {Slot(31011, 2, 1), Slot(31012, 3, 1), Slot(31013, 4, 0), Slot(31099, 5, 1), Slot(31014, 6, 1)});
    Tree(kFile, kPartnerPal, {Slot(31003, 1, 1), Slot(31031, 2, 1)});
    kFile.Count(0); // charge settings
    return kFile.Str();
}

CsItemMng::sINFO Item(int32_t nID, const wchar_t* szName)
{
    CsItemMng::sINFO kItem{};
    kItem.nID = nID;
    SetText(kItem.szName, szName);
    return kItem;
}

std::string ItemFile()
{
    test::TableFileWriter kFile;
    kFile.PlainSection(std::vector<CsItemMng::sINFO>{Item(9001, L"Red Coat"), Item(9002, L"Blue Coat")});
    // The sections behind the items are empty but must be present, because the reader goes through
    // them in turn.
    for (int i = 0; i < 12; ++i) // type names, time groups, sub-categories to the XAI data
        kFile.Count(0);
    return kFile.Str();
}

std::string CuidFile()
{
    CsCuidMng::sNAME_PATTERN kEvil{};
    SetText(kEvil.szText, L"evil");
    // Matching anywhere in the name is what makes "myevil1" a refused name; a whole-name match
    // would let it pass.
    kEvil.nMode = CsCuidMng::MATCH_CONTAINS;
    return test::TableFileWriter().PlainSection(std::vector<CsCuidMng::sNAME_PATTERN>{kEvil}).Count(0).Str();
}

// Model records: id, path, scale, height (in hundreds of units), size.
std::vector<uint8_t> ModelFile()
{
    struct sMODEL_ROW
    {
        uint32_t nID;
        const char* szPath;
        float fHeight;
    };
    // 61013 and 61014 have no row, although creatures 31013 and 31014 refer to them.
    const std::vector<sMODEL_ROW> kRows = {{61001, "Data\\Pelko\\Koro\\Koro.kfm", 1.0f},
                                           {61003, "Data\\Pelko\\Pal\\Pal.kfm", 1.0f},
                                           {61011, "Data\\Pelko\\Agu\\Agu.kfm", 3.0f},
                                           {61012, "Data\\Pelko\\Gabu\\Gabu.kfm", 2.0f},
                                           {61031, "Data\\Pelko\\Tog\\Tog.kfm", 1.0f}};
    test::ByteWriter kFile;
    kFile.U32(static_cast<uint32_t>(kRows.size()));
    // The path takes a fixed 160 bytes, so each record is 4 + 160 + 12 + 4 + 16 = 196 bytes
    // however long its path is.
    for (const sMODEL_ROW& k : kRows)
        kFile.U32(k.nID).FixedText(k.szPath, 160).F32(1.0f).F32(k.fHeight).F32(1.0f).I32(0).Zeros(16);
    const std::string kBytes = kFile.Str();
    return std::vector<uint8_t>(kBytes.begin(), kBytes.end());
}

} // namespace

// The base set-up goes first because the tables are written into the program folder it provides.
void CharacterCreateTest::SetUp()
{
    CharacterSelectTest::SetUp();
    cCliGate::ForgetNameCheck(); // each test starts its clock anew
    LoadCreationTables();
}

void CharacterCreateTest::TearDown()
{
    // Reset runs while the test tables are still the globals. The pointers are restored next, and
    // only then are the tables emptied, so no global points at an emptied table.
    if (Creation() != nullptr)
        Creation()->Reset();
    g_pCharCreateMng = m_pSavedCreation;
    g_pTamerMng = m_pSavedTamers;
    g_pSkillMng = m_pSavedSkills;
    g_pBaseMng = m_pSavedBase;
    g_pPelkoMng = m_pSavedCreatures;
    g_pTacticsMng = m_pSavedTactics;
    g_pEvolutionMng = m_pSavedEvolution;
    g_pItemMng = m_pSavedItems;
    g_pCuidMng = m_pSavedCuid;
    g_pModelTable = m_pSavedModels;
    for (CsTableBase* pTable : std::initializer_list<CsTableBase*>{&m_kCreation, &m_kTamers, &m_kSkills, &m_kBase,
                                                                  &m_kCreatures, &m_kTactics, &m_kEvolution, &m_kItems,
                                                                  &m_kCuid})
        pTable->Delete();
    m_kModels.Clear();
    CharacterSelectTest::TearDown();
}

void CharacterCreateTest::LoadCreationTables()
{
    const std::string kDir = std::string(kCreateDir) + "\\";
    test::TableFileSet kFiles;
    kFiles.Add(kDir + "CharCreateTable.bin", CreationFile());
    kFiles.Add(kDir + "TamerList.bin", TamerFile());
    kFiles.Add(kDir + "Skill.bin", SkillFile());
    kFiles.Add(kDir + "QVBase.bin", BaseFile());
    kFiles.Add(kDir + "Pelko_List.bin", CreatureFile());
    kFiles.Add(kDir + "Ride.bin", Empties(1));
    kFiles.Add(kDir + "New_Element.bin", Empties(2));
    kFiles.Add(kDir + "Pelko_Book.bin", Empties(4));
    kFiles.Add(kDir + "Data_Exchange.bin", Empties(1));
    kFiles.Add(kDir + "Tactics.bin", TacticsFile());
    kFiles.Add(kDir + "PelkoEvo.bin", EvolutionFile());
    kFiles.Add(kDir + "ItemList.bin", ItemFile());
    kFiles.Add(kDir + "Cuid.bin", CuidFile());
    // The files must be on disk before the loop calls Load. A failed load ends this method before
    // any global has been replaced.
    kFiles.WriteLoose(m_pProgram->Path());
    for (CsTableBase* pTable : std::initializer_list<CsTableBase*>{&m_kCreation, &m_kTamers, &m_kSkills, &m_kBase,
                                                                  &m_kCreatures, &m_kTactics, &m_kEvolution, &m_kItems,
                                                                  &m_kCuid})
        ASSERT_TRUE(pTable->Load(kCreateDir, FT_FILE));
    ASSERT_TRUE(m_kModels.LoadFromBytes(ModelFile()));
    // Saved before the assignments below overwrite them; TearDown puts back exactly these.
    m_pSavedCreation = g_pCharCreateMng;
    m_pSavedTamers = g_pTamerMng;
    m_pSavedSkills = g_pSkillMng;
    m_pSavedBase = g_pBaseMng;
    m_pSavedCreatures = g_pPelkoMng;
    m_pSavedTactics = g_pTacticsMng;
    m_pSavedEvolution = g_pEvolutionMng;
    m_pSavedItems = g_pItemMng;
    m_pSavedCuid = g_pCuidMng;
    m_pSavedModels = g_pModelTable;
    g_pCharCreateMng = &m_kCreation;
    g_pTamerMng = &m_kTamers;
    g_pSkillMng = &m_kSkills;
    g_pBaseMng = &m_kBase;
    g_pPelkoMng = &m_kCreatures;
    g_pTacticsMng = &m_kTactics;
    g_pEvolutionMng = &m_kEvolution;
    g_pItemMng = &m_kItems;
    g_pCuidMng = &m_kCuid;
    g_pModelTable = &m_kModels;
}

// Gives nullptr when there are no contents or the entry has another type. TearDown tests for that;
// Choose and the tests use the result directly.
CharacterCreateContents* CharacterCreateTest::Creation() const
{
    return m_pContents != nullptr
               ? dynamic_cast<CharacterCreateContents*>(m_pContents->GetContents(CONTENTS_CHARACTER_CREATE))
               : nullptr;
}

void CharacterCreateTest::Choose(int nTamerID, int nPartnerID, int nFormID)
{
    Creation()->BuildTamerList();
    Creation()->BuildPartnerList();
    Creation()->SelectTamer(nTamerID);
    Creation()->SelectPartner(nPartnerID, nFormID);
}

// The characters are all tamer 80001, as only the slot matters. {0} leaves slots 1 and 2 free, so
// a new character goes to slot 1.
void CharacterCreateTest::FillSlots(std::initializer_list<int> kTaken)
{
    GateCharacterList kList;
    for (const int nSlot : kTaken)
        kList.push_back(Character(nSlot, 80001));
    SendList(std::move(kList));
}

} // namespace lobbytest
