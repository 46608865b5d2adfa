/*
 * Writes a small set of game tables into a temporary folder, loads them through the real managers
 * and points the global manager pointers at them, so that a partner and its status window can run
 * on known numbers. PelkoStatusTest adds this to the tamer window's fixture, while
 * PelkoDeviceWorld builds the same surroundings without a fixture. Both need the same order:
 * tables, then the partner made from them, then its entry in the character manager, then the
 * window. Teardown runs backwards, and each replaced global gets its saved value back.
 */
#include "PelkoStatusTestSupport.h"

#include "client/table/CsBuffMng.h"
#include "client/table/CsEvolutionMng_records.h"
#include "client/table/CsPelkoMng_records.h"
#include "client/table/CsSkillMng_records.h"
#include "client/table/CsTableBase.h"
#include "client/world/skills/cBuffList.h"
#include "client/ui/cGameInterface.h"
#include "client/ui/cString.h"
#include "client/ui/cStringParser.h"
#include "client/windows/character/CharacterWindows.h"
#include "support/TableFileWriter.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <cwchar>
#include <gtest/gtest.h>

namespace test {

namespace {

// Fields not set here stay zero, and callers fill in what their form needs before the record is
// written. The model id equals the creature id.
CsPelkoMng::sINFO Creature(uint32_t nID, int32_t nEvoType, const wchar_t* szName)
{
    CsPelkoMng::sINFO kCreature{};
    kCreature.nId = nID;
    kCreature.nModelId = nID;
    kCreature.nEvoType = nEvoType;
    kCreature.nAttribute = 1;
    kCreature.nCol40 = 1;  // base-stat kind
    std::wcsncpy(kCreature.szName, szName, 63);
    for (float& fDistance : kCreature.aDistance)
        fDistance = 300.0f;
    return kCreature;
}

CsPelkoMng::sRIDE Ride(int32_t nID)
{
    CsPelkoMng::sRIDE kRide{};
    kRide.nId = nID;
    return kRide;
}

// The low 16 bits hold the slot and the bit above them is set as well: slot 2 is stored as 65538
// (0x10002).
CsEvolutionMng::sEVO_SLOT Entry(uint32_t nID, int32_t nSlot)
{
    CsEvolutionMng::sEVO_SLOT kSlot{};
    kSlot.nCreatureID = static_cast<int32_t>(nID);
    kSlot.nSlotNumber = nSlot | (1 << 16);
    kSlot.nCol36 = 1;
    return kSlot;
}

// The maximum level goes into nCol37, the same column in which ChipSkill stores the family, so the
// meaning of that column depends on the kind of skill.
CsSkillMng::sINFO Skill(int32_t nCode, const wchar_t* szName, uint16_t nLearn, uint16_t nCost, uint16_t nMax,
                        bool bMemory)
{
    CsSkillMng::sINFO kSkill{};
    kSkill.nCode = nCode;
    std::wcsncpy(kSkill.szName, szName, 31);
    kSkill.nCol30 = 1;
    kSkill.nCol31 = 1001;
    kSkill.nRequiredValue = nLearn;
    kSkill.nCol35 = nCost;
    kSkill.nCol37 = nMax;
    kSkill.nItemRequire = bMemory ? 1 : 0;
    return kSkill;
}

// A chipset's skill: the family it suits (17: every one) and an attack bonus (operation 101 adds it).
CsSkillMng::sINFO ChipSkill(int32_t nCode, int32_t nFamily, int32_t nAttack)
{
    CsSkillMng::sINFO kSkill{};
    kSkill.nCode = nCode;
    kSkill.nCol37 = static_cast<uint16_t>(nFamily);
    kSkill.aApply[0].nType = 5;
    kSkill.aApply[0].nValue = nAttack;
    kSkill.aApply[0].nSubType = 101;
    return kSkill;
}

// The key joins kind and level: kind 3 at level 20 gives 3020, kind 1 at level 19 gives 1019.
// Levels have to stay below 1000, or the keys of two kinds would meet.
CsBaseMng::sLEVEL_BASE LevelBase(int32_t nKind, uint16_t nLevel, int64_t nExp)
{
    CsBaseMng::sLEVEL_BASE kBase{};
    kBase.nKey = static_cast<uint32_t>(nKind * 1000 + nLevel);
    kBase.nLevel = nLevel;
    kBase.nExp = nExp;
    return kBase;
}

// "New_Element.bin": the attribute layouts, then the natural-element layouts.
std::string ElementLayouts()
{
    std::vector<CsPelkoMng::sATTRIBUTE_TYPE> kAttributes;
    // The positions come from the same functions the tests can ask, so a layout change in one
    // place moves both the records and the expected points.
    for (int t = 1; t <= 5; ++t) {
        CsPelkoMng::sATTRIBUTE_TYPE kType{};
        kType.nId = t;
        std::snprintf(kType.szName, sizeof(kType.szName), "PelkoStatus\\Element\\attribute%d.tga", t);
        kType.nCol3 = AttributeSlotAt(t).x;
        kType.nCol4 = AttributeSlotAt(t).y;
        kType.nCol5 = AttributeGaugeAt(t).x;
        kType.nCol6 = AttributeGaugeAt(t).y;
        kAttributes.push_back(kType);
    }
    std::vector<CsPelkoMng::sNATURE_TYPE> kNatures;
    // Eleven records with ids 16 to 26. The last, j = 10, gets id 26 and a turn of 150 degrees.
    for (int j = 0; j <= 10; ++j) {
        CsPelkoMng::sNATURE_TYPE kType{};
        kType.nId = 16 + j;
        std::snprintf(kType.szName, sizeof(kType.szName), "PelkoStatus\\Element\\element%d.tga", 16 + j);
        kType.nCol3 = ElementSlotAt(j).x;
        kType.nCol4 = ElementSlotAt(j).y;
        kType.nCol5 = ElementGaugeAt(j).x;
        kType.nCol6 = ElementGaugeAt(j).y;
        kType.fCol7 = 15.0f * static_cast<float>(j);
        kNatures.push_back(kType);
    }
    return TableFileWriter().PlainSection(kAttributes).PlainSection(kNatures).Str();
}

// Builds the content of a table file that has nCount sections and no records: each section is just
// its zero count. The loader still finds every section it reads.
std::string Sections(int nCount)
{
    TableFileWriter kFile;
    for (int i = 0; i < nCount; ++i)
        kFile.Count(0);
    return kFile.Str();
}

} // namespace

// The slots stand 70 apart in one row: t = 3 gives (160, 40). Counting starts at 1, unlike the
// natural elements' j.
CsPoint AttributeSlotAt(int t) { return {20 + 70 * (t - 1), 40}; }
CsPoint AttributeGaugeAt(int t) { return {31 + 70 * (t - 1), 110}; }
// Six slots fill a row, then the next row starts 80 lower: j = 8 is column 2 of row 1, so (130,
// 210), and its gauge is at (140, 220).
CsPoint ElementSlotAt(int j) { return {10 + 60 * (j % 6), 130 + 80 * (j / 6)}; }
CsPoint ElementGaugeAt(int j) { return {ElementSlotAt(j).x + 10, ElementSlotAt(j).y + 10}; }

// The old globals are saved in the initializer list, before the body replaces them. Every file is
// written before the first Load.
PelkoTables::PelkoTables()
    : m_pSavedCreatures(g_pPelkoMng), m_pSavedEvolution(g_pEvolutionMng), m_pSavedSkills(g_pSkillMng),
      m_pSavedBase(g_pBaseMng), m_pSavedTactics(g_pTacticsMng)
{
    CsPelkoMng::sINFO kBaseForm = Creature(kBase, 1, L"Agumon");
    kBaseForm.nCol21 = 2;  // attack tendency
    kBaseForm.nCol15 = 7;  // families
    kBaseForm.nCol19 = 9;
    kBaseForm.nStatusMark = 3;
    // Skills 5001 to 5004 take the first four places, so a skill's index on the tab is its code
    // minus 5001.
    for (int i = 0; i < 4; ++i)
        kBaseForm.aCol48[i].nFirst = static_cast<uint32_t>(kSkillFirst + i);
    // The list copies kBaseForm, so changes to the base form have to come before this line.
    std::vector<CsPelkoMng::sINFO> kCreatures = {
        kBaseForm, Creature(kRider, 5, L"Greymon"), Creature(kSpecial, 12, L"Omegamon"), Creature(kLoner, 1, L"Loner"),
        Creature(kLonerForm, 1, L"LonerForm"),
    };
    CsPelkoMng::sINFO kChip = Creature(kChipForm, 1, L"Chipmon");
    kChip.nAttribute = 3;
    kChip.nCol15 = 7;  // family
    // Elements 20 and 26 belong to layout records 4 and 10 (id minus 16), the second being the
    // last one written.
    kChip.aNature[0] = 20;
    kChip.aNature[1] = 26;
    // HP, DS, defence, evasion, move speed, critical, attack, attack speed (ms), range, hit rate.
    const int16_t anStats[10] = {1000, 500, 40, 3000, 0, 2000, 700, 1500, 0, 100};
    std::copy(std::begin(anStats), std::end(anStats), kChip.aCol29);
    kCreatures.push_back(kChip);
    for (const sUNKNOWN_FORM& kForm : kUnknownForms) {
        CsPelkoMng::sINFO kUnknown = Creature(kForm.nId, kForm.nEvoType, L"Unknown");
        kUnknown.nAttribute = 5;
        kCreatures.push_back(kUnknown);
    }
    TableFileSet kFiles;
    kFiles.Add("Bin\\Pelko_List.bin", TableFileWriter().PlainSection(kCreatures).Str());
    kFiles.Add("Bin\\Ride.bin", TableFileWriter().PlainSection(std::vector<CsPelkoMng::sRIDE>{Ride(kRider)}).Str());
    kFiles.Add("Bin\\New_Element.bin", ElementLayouts());
    kFiles.Add("Bin\\Pelko_Book.bin", Sections(4));
    kFiles.Add("Bin\\Data_Exchange.bin", Sections(1));

    TableFileWriter kEvolution;
    // The 2 is the number of trees that follow, each led by its base's id. A further tree needs
    // this number raised too.
    kEvolution.I32(2);
    kEvolution.I32(static_cast<int32_t>(kBase)).I32(1).PlainSection(
        std::vector<CsEvolutionMng::sEVO_SLOT>{Entry(kBase, 1), Entry(kRider, 2), Entry(kSpecial, 7)});
    kEvolution.I32(static_cast<int32_t>(kLoner)).I32(1).PlainSection(
        std::vector<CsEvolutionMng::sEVO_SLOT>{Entry(kLoner, 1), Entry(kLonerForm, 2)});
    kEvolution.I32(0);
    kFiles.Add("Bin\\PelkoEvo.bin", kEvolution.Str());

    std::vector<CsSkillMng::sINFO> kSkillRecords = {
        Skill(kSkillFirst, L"Pepper", 1, 3, 5, false), Skill(kSkillSecond, L"Claw", 30, 1, 5, false),
        Skill(kSkillThird, L"Memory", 1, 1, 5, true),  Skill(kSkillFourth, L"Horn", 1, 3, 5, false),
        Skill(kSkillFifth, L"Fifth", 1, 1, 5, false),  Skill(kSkillSixth, L"Sixth", 1, 1, 5, false),
    };
    // Family 17 suits every partner, while family 7 matches kChipForm's nCol15.
    kSkillRecords.push_back(ChipSkill(kChipSkillAny, 17, 100));
    kSkillRecords.push_back(ChipSkill(kChipSkillFamily, 7, 50));
    kFiles.Add("Bin\\Skill.bin", TableFileWriter().PlainSection(kSkillRecords).Count(0).Count(0).Str());

    TableFileWriter kBaseFile;
    CsBaseMng::sLEVEL_BASE kTamerBase = LevelBase(kTamerKind, 20, 0);
    kTamerBase.nMaxHP = 2000;
    kTamerBase.nAttack = 1000;
    kBaseFile.PlainSection(std::vector<CsBaseMng::sLEVEL_BASE>{kTamerBase});
    // The keys are 1010, 1019 and 1020; the first is the row for the level 10 that the fixtures
    // give the partner. The last experience value does not fit in 32 bits, so it also exercises
    // the 64-bit field.
    kBaseFile.PlainSection(std::vector<CsBaseMng::sLEVEL_BASE>{LevelBase(1, 10, 20000), LevelBase(1, 19, 150000),
                                                               LevelBase(1, 20, 900000000000LL)});
    // The file has no section names, only an order, so these empty sections and single records
    // must keep their places, or whatever is read after them would shift.
    kBaseFile.Count(0).Count(0);
    kBaseFile.Record(0.0f);
    kBaseFile.Count(0);
    kBaseFile.Record(CsBaseMng::sLIMIT{});
    const float afPersonStore[3] = {};
    kBaseFile.Record(afPersonStore);
    kBaseFile.Count(0).Count(0).Count(0);
    kFiles.Add("Bin\\QVBase.bin", kBaseFile.Str());
    kFiles.WriteLoose(m_kDir.Path());

    const std::string strBin = m_kDir.Narrow() + "\\Bin";
    // EXPECT is used because ASSERT returns from its function, which a constructor does not allow.
    // A failed load marks the test as failed but construction goes on.
    EXPECT_TRUE(m_kCreatures.Load(strBin.c_str(), FT_FILE));
    EXPECT_TRUE(m_kEvolution.Load(strBin.c_str(), FT_FILE));
    EXPECT_TRUE(m_kSkills.Load(strBin.c_str(), FT_FILE));
    EXPECT_TRUE(m_kBase.Load(strBin.c_str(), FT_FILE));
    g_pPelkoMng = &m_kCreatures;
    g_pEvolutionMng = &m_kEvolution;
    g_pSkillMng = &m_kSkills;
    g_pBaseMng = &m_kBase;
    LoadTactics();
    g_pTacticsMng = &m_kTactics;

    CsBuffMng::sBUFF_INFO kGrowth{};
    kGrowth.nID = cPelkoStatus::kGrowthBuff;
    kGrowth.nClass = cBuffList::TYPE_BUFF;
    // The buff table is made last and released first in the destructor.
    m_pBuffs = std::make_unique<BuffTable>(std::vector<CsBuffMng::sBUFF_INFO>{kGrowth});
}

PelkoTables::~PelkoTables()
{
    m_pBuffs.reset();
    // The globals go back to their old managers before the tables are deleted, so that none of
    // them points at an emptied manager.
    g_pPelkoMng = m_pSavedCreatures;
    g_pEvolutionMng = m_pSavedEvolution;
    g_pSkillMng = m_pSavedSkills;
    g_pBaseMng = m_pSavedBase;
    g_pTacticsMng = m_pSavedTactics;
    m_kCreatures.Delete();
    m_kEvolution.Delete();
    m_kSkills.Delete();
    m_kBase.Delete();
    m_kTactics.Delete();
}

// Only the manager's content is replaced. g_pTacticsMng keeps pointing at the same object, so it
// needs no update here.
void PelkoTables::SetExplanation(const std::wstring& strText)
{
    m_strExplain = strText;
    m_kTactics.Delete();
    LoadTactics();
}

// Serves both the constructor and SetExplanation, writing Tactics.bin anew from m_strExplain each
// time. The explanation is the only record, in the second of three sections, with its id written
// ahead of it as key.
void PelkoTables::LoadTactics()
{
    CsTacticsMng::sEXPLAIN kExplain{};
    kExplain.nID = static_cast<int32_t>(kFamilyExplain);
    // Text beyond 511 characters is cut off; the record was zeroed before the copy.
    std::wcsncpy(kExplain.szText, m_strExplain.c_str(), 511);
    TableFileWriter kFile;
    kFile.Count(0);
    kFile.Count(1).I32(kExplain.nID).Record(kExplain);
    kFile.Count(0);
    TableFileSet kFiles;
    kFiles.Add("Tactics\\Tactics.bin", kFile.Str());
    kFiles.WriteLoose(m_kDir.Path());
    const std::string strFolder = m_kDir.Narrow() + "\\Tactics";
    EXPECT_TRUE(m_kTactics.Load(strFolder.c_str(), FT_FILE));
}

// The partner's own name, Koromon, differs from the table's name for the base form, Agumon, so the
// two can be told apart in the window.
WindowPartner::WindowPartner(uint32_t nCreatureID, uint32_t nBaseID)
{
    sCREATE_INFO kCreate;
    kCreate.dwPropFlags = PF_ANIMATION | PF_ATTACK | PF_EFFECT;
    kCreate.dwLoadOption = kLoadOptionStatBlock;
    InitUser(7, nCreatureID, nBaseID, 0.0f, 0.0f, 0.0f, 0.0f, L"Koromon", &kCreate, 0, 0);
}

// Both calls run here, while the CPelkoUser part of the object is still whole.
WindowPartner::~WindowPartner()
{
    PreDelete();
    ResetObject();
}

// The text pools and the parser come first, and the tables stand before the partner is created
// from them. The character manager becomes the global one before the partner exists.
PelkoDeviceWorld::PelkoDeviceWorld(uint32_t nCreature)
{
    cString::CreateElementPools();
    cStringParser::Create();
    m_pEvents = std::make_unique<GameEventMng>();
    m_pTables = std::make_unique<PelkoTables>();
    m_kChars.InitTables();
    m_pSavedChars = std::exchange(g_pCharMng, &m_kChars);
    m_pPartner = std::make_unique<WindowPartner>(nCreature);
    m_pPartner->GetBaseStat()->m_nLevel = 10;
    m_kChars.SetMyPelko(0, m_pPartner.get());
}

PelkoDeviceWorld::~PelkoDeviceWorld()
{
    // The window goes first, while the partner and tables it shows are still there. The partner is
    // then taken out of the manager before it is freed, so the manager keeps no dangling pointer.
    m_pWindow.reset();
    m_kChars.SetMyPelko(0, nullptr);
    m_pPartner.reset();
    g_pCharMng = m_pSavedChars;
    m_pTables.reset();
    m_pEvents.reset();
    cStringParser::Destroy();
    cString::DestroyElementPools();
}

// A second call builds the new window before the old one is destroyed, and the reference returned
// earlier is then no longer valid.
cPelkoStatus& PelkoDeviceWorld::MakeWindow()
{
    m_pWindow = std::make_unique<cPelkoStatus>();
    m_pWindow->Create(0);
    return *m_pWindow;
}

void PelkoStatusTest::SetUp()
{
    TamerStatusTest::SetUp();
    m_pTables = std::make_unique<PelkoTables>();
    // The creator has to be read before RegisterCharacterWindows replaces it, since TearDown puts
    // this value back.
    m_pfnSavedPelkoCreator = UI::GetWindowCreator(cPelkoStatus::kWindowType);
    RegisterCharacterWindows();
    m_pPartner = std::make_unique<WindowPartner>();
    m_pPartner->GetBaseStat()->m_nLevel = 10;
    m_kChars.SetMyPelko(0, m_pPartner.get());
    // Only the opened flag is set here; mastery, points and skill levels come from SetSlot.
    std::vector<sEVOLUTION_SLOT> kRecords(CPelkoUser::kSlotCount);
    for (sEVOLUTION_SLOT& kRecord : kRecords)
        kRecord.nFlags = sEVOLUTION_SLOT::FLAG_OPENED;
    m_pPartner->SetSlots(CPelkoUser::kSlotCount - 1, kRecords.data());
}

void PelkoStatusTest::TearDown()
{
    // The window manager owns the window, so this pointer is just dropped. The window closes while
    // the partner and tables still exist, and the null check lets teardown finish without a window
    // manager.
    m_pPelko = nullptr;
    if (g_pGameIF != nullptr)
        g_pGameIF->CloseWindow(cPelkoStatus::kWindowType, 0, false);
    m_kChars.SetMyPelko(0, nullptr);
    m_pPartner.reset();
    UI::RegisterWindowCreator(cPelkoStatus::kWindowType, m_pfnSavedPelkoCreator);
    m_pTables.reset();
    TamerStatusTest::TearDown();
}

// If there is no window, or one of another type, the cast gives null; EXPECT fails the test but
// does not stop it, so the caller gets that null.
cPelkoStatus* PelkoStatusTest::OpenPelko()
{
    m_pPelko = dynamic_cast<cPelkoStatus*>(g_pGameIF->OpenWindow(cPelkoStatus::kWindowType));
    EXPECT_NE(m_pPelko, nullptr);
    return m_pPelko;
}

void PelkoStatusTest::SetSlot(int nMastery, int nMasteryExp, int nPoints, std::initializer_list<int> kLevels)
{
    sEVOLUTION_SLOT& kSlot = Slot();
    // Mastery sits above bit 25 and its experience in the 26 bits below: mastery 3 with experience
    // 0 gives 0x0C000000. Experience has to stay under 67108864 (2 to the 26th), or it would spill
    // into the mastery.
    kSlot.nPacked = (static_cast<uint32_t>(nMastery) << 26) | static_cast<uint32_t>(nMasteryExp);
    kSlot.SetSkillPoints(static_cast<uint8_t>(nPoints));
    int i = 0;
    // Levels are given in skill order from index 0 and go to the partner's current slot; skills
    // past the end of the list are not written.
    for (const int nLevel : kLevels)
        m_pPartner->SetSkillLevel(m_pPartner->GetCurEvolSlotNumber(), i++, static_cast<uint8_t>(nLevel));
}

CsPoint PelkoStatusTest::PelkoScreen(CsPoint kWindowPoint) const
{
    // Without an open window the root counts as (0, 0), so the point comes back unchanged.
    const CsPoint kRoot = m_pPelko != nullptr ? m_pPelko->GetRootClient() : CsPoint{};
    return {kRoot.x + kWindowPoint.x, kRoot.y + kWindowPoint.y};
}

// Position and button state are both set before the window's mouse pass reads them. The window
// must be open: m_pPelko is used here without a check.
int PelkoStatusTest::PelkoMouse(CsPoint kWindowPoint, int nState)
{
    m_pCursor->SetPos(PelkoScreen(kWindowPoint));
    m_pCursor->SetButtonState(nState);
    return m_pPelko->Update_ForMouse();
}

} // namespace test
