#pragma once
// The fixture of the partner status window's tests: the tamer status window's fixture (fonts, screen,
// cursor, window manager, tooltips, player data, the player's tamer) plus the tables the window reads,
// written by the project's table writer (creatures with their ride records, one evolution tree, skills,
// partner bases, buffs and the families' explanations), and the player's partner made from them.

#include "GameLinkTestSupport.h"
#include "TamerStatusTestSupport.h"

#include "client/table/CsBaseMng.h"
#include "client/table/CsEvolutionMng.h"
#include "client/table/CsPelkoMng.h"
#include "client/table/CsSkillMng.h"
#include "client/table/CsTacticsMng.h"
#include "client/windows/character/cPelkoStatus.h"
#include "client/world/characters/CPelkoUser.h"

#include "support/TempDir.h"
#include "support/net/game/GameTables.h"

#include <memory>
#include <string>

namespace test {

// Creatures of the tree (base kBase) and their slots; skills and their records.
enum : uint32_t {
    kBase = 32001,       // slot 1, evolution type 1, tendency 2, families 7 and 9, rank 3; skills 1-4
    kRider = 32002,      // slot 2, evolution type 5, rank 0, can be ridden
    kSpecial = 32003,    // slot 7, evolution type 12 (special)
    kLoner = 32010,      // a base of a tree without any form that can be ridden
    kLonerForm = 32011,
    kChipForm = 32004,   // family 7, attribute 3, natural elements 20 and 26 (slots 4 and 10); the stats below
    kFamilyExplain = kBase,
};
enum : int32_t {
    kSkillFirst = 5001,  // learn level 1, cost 3, maximum 5
    kSkillSecond = 5002, // learn level 30 (locked below it)
    kSkillThird = 5003,  // learn level 1, cost 1, maximum 5, memory skill
    kSkillFourth = 5004, // learn level 1, cost 3, maximum 5
    kSkillFifth = 5005,  // learn level 1, cost 1, maximum 5 (added from the server)
    kSkillSixth = 5006,  // learn level 1, cost 1, maximum 5 (added from the server)
    kChipSkillAny = 5101,     // a chipset's skill for every family: attack + 100
    kChipSkillFamily = 5102,  // a chipset's skill for family 7 (kChipForm's): attack + 50
};

// The stats of kChipForm at level 10, size 1 (the rows' bases): max HP 1000, max DS 500, attack 700,
// defence 40, critical 2000, evasion 3000, hit rate 100, attack speed 1500 ms.

// The tamer base of kind 3 at level 20 (the tamers' base section): max HP 2000, attack 1000.
constexpr uint8_t kTamerKind = 3;

// Forms of the unknown attribute (5) by evolution type, and the value that attribute then holds.
struct sUNKNOWN_FORM
{
    uint32_t nId;
    int32_t nEvoType;
    int32_t nValue;
};
inline constexpr sUNKNOWN_FORM kUnknownForms[] = {
    {32031, 1, 1500}, {32032, 8, 10000}, {32033, 9, 0}, {32034, 11, 3500},
    {32035, 16, 10000}, {32036, 17, 7500}, {32037, 20, 0},
};

// The element tab's layout records: attribute t (1-5) at slot (20 + 70 (t - 1), 40) with its gauge at
// (31 + 70 (t - 1), 110); natural element j (0-10, element 16 + j) at slot (10 + 60 (j % 6), 130 + 80 (j / 6))
// with its gauge 10 right and 10 below, turned by 15 j degrees.
CsPoint AttributeSlotAt(int t);
CsPoint AttributeGaugeAt(int t);
CsPoint ElementSlotAt(int j);
CsPoint ElementGaugeAt(int j);

class PelkoTables
{
public:
    PelkoTables();
    ~PelkoTables();
    PelkoTables(const PelkoTables&) = delete;
    PelkoTables& operator=(const PelkoTables&) = delete;

    // The explanation of the base's family, replaced.
    void SetExplanation(const std::wstring& strText);

private:
    void LoadTactics();

    TempDir m_kDir;
    CsPelkoMng m_kCreatures;
    CsEvolutionMng m_kEvolution;
    CsSkillMng m_kSkills;
    CsBaseMng m_kBase;
    CsTacticsMng m_kTactics;
    std::unique_ptr<BuffTable> m_pBuffs;
    std::wstring m_strExplain = L"line one";
    CsPelkoMng* m_pSavedCreatures;
    CsEvolutionMng* m_pSavedEvolution;
    CsSkillMng* m_pSavedSkills;
    CsBaseMng* m_pSavedBase;
    CsTacticsMng* m_pSavedTactics;
};

// The player's partner, made as the manager makes it, deleted as the manager would.
class WindowPartner : public CPelkoUser
{
public:
    explicit WindowPartner(uint32_t nCreatureID = kBase, uint32_t nBaseID = kBase);
    ~WindowPartner() override;
    WindowPartner(const WindowPartner&) = delete;
    WindowPartner& operator=(const WindowPartner&) = delete;

    // The model and its parts stand loaded (load state 63), as after the loader.
    void StandLoaded() { m_nLoadState = kLoadedState; }
};

// What the window's device tests stand on besides the device: the rich-text pools, the game events, the
// tables, the character manager with the player's partner of the creature at level 10, and the window,
// made on request; everything goes in reverse order (the window's textures before the device's end).
class PelkoDeviceWorld
{
public:
    explicit PelkoDeviceWorld(uint32_t nCreature);
    ~PelkoDeviceWorld();
    PelkoDeviceWorld(const PelkoDeviceWorld&) = delete;
    PelkoDeviceWorld& operator=(const PelkoDeviceWorld&) = delete;

    WindowPartner& Partner() { return *m_pPartner; }
    cPelkoStatus& MakeWindow();  // created at its design place

private:
    std::unique_ptr<GameEventMng> m_pEvents;
    std::unique_ptr<PelkoTables> m_pTables;
    CCharMng m_kChars;
    CCharMng* m_pSavedChars = nullptr;
    std::unique_ptr<WindowPartner> m_pPartner;
    std::unique_ptr<cPelkoStatus> m_pWindow;
};

class PelkoStatusTest : public TamerStatusTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Opens window 53 through the window manager; asserts it exists.
    cPelkoStatus* OpenPelko();
    // The partner's current slot record with mastery, points and the levels of skills 0-4.
    void SetSlot(int nMastery, int nMasteryExp, int nPoints, std::initializer_list<int> kLevels = {});
    sEVOLUTION_SLOT& Slot() { return *m_pPartner->GetCurEvolSlot(); }
    // The cursor at a window point in a state, the window's mouse pass.
    int PelkoMouse(CsPoint kWindowPoint, int nState);
    CsPoint PelkoScreen(CsPoint kWindowPoint) const;
    cTooltip& MainTooltip() { return *m_pTooltips->GetTooltip(); }

    std::unique_ptr<PelkoTables> m_pTables;
    std::unique_ptr<WindowPartner> m_pPartner;
    cPelkoStatus* m_pPelko = nullptr;

private:
    UI::WindowCreator m_pfnSavedPelkoCreator = nullptr;
};

} // namespace test
