#pragma once
// The character creation screens' set-up over the selection fixture (its character manager, account and
// gate server): the creation, tamer, skill, base, creature, tactics, evolution, item and forbidden-word
// tables and the model table, written by the table writer and installed as the table globals, and the
// recording fakes of the lobby's tooltips.
//
// The tables:
//   creation rows, tamers: 80001 (creatable, voice, icon 3, costumes 9001 and 9002), 80002 (not offered),
//     80003 (not creatable, no voice, icon 5, no costumes), 80004 (no tamer record);
//   partners: 31001 (creatable, voice), 31002 (not offered), 31003 (not creatable, voice), 31004 (no
//     creature record);
//   tamer 80001 "Rin", season "Spring", stat group 2, skill codes 1500, 2500, 0, 3999; tamer 80003 "Kai",
//     stat group 3 (no base row), skill codes 4001 (no tamer skill), 1500;
//   base row 2001 (group 2, level 1): A 100, B 200, C 30, D 40, E 50, F 60; type names 1 "Rookie",
//     5 "Champion";
//   tree 31001: slot 2 -> 31011, slot 3 -> 31012, slot 4 -> 31013 (creation flag 0), slot 5 -> 31099 (no
//     creature), slot 6 -> 31014; tree 31003: slot 1 -> 31003, slot 2 -> 31031;
//   forms: 31011 "Agu" (type 5, attribute 2, skills 1500, 2500, 3999, 4001, model 61011 300 high),
//     31012 "Gabu" (type 0, attribute 6, skills 1500, 0, 2500, model 61012 200 high), 31003 "Pal"
//     (attribute 0), 31031 "Tog" (attribute 5);
//   tactics text of 31003: "Shy and kind"; items 9001 "Red Coat", 9002 "Blue Coat"; forbidden "evil".

#include "CharacterSelectTestSupport.h"

#include "client/lobby/CharacterCreateContents.h"
#include "client/object/CsC_ModelTable.h"
#include "client/table/CsBaseMng.h"
#include "client/table/CsCharCreateMng.h"
#include "client/table/CsCuidMng.h"
#include "client/table/CsEvolutionMng.h"
#include "client/table/CsItemMng.h"
#include "client/table/CsSkillMng.h"
#include "client/table/CsTacticsMng.h"
#include "client/table/CsTamerMng.h"

#include "support/client/FakeLobbyHost.h"

namespace lobbytest {

constexpr int kTamerRin = 80001;
constexpr int kTamerHidden = 80002;
constexpr int kTamerKai = 80003;
constexpr int kTamerNoRecord = 80004;
constexpr int kPartnerKoro = 31001;
constexpr int kPartnerHidden = 31002;
constexpr int kPartnerPal = 31003;
constexpr int kPartnerNoRecord = 31004;
constexpr int kFormAgu = 31011;
constexpr int kFormGabu = 31012;
constexpr int kFormPal = 31003;
constexpr int kFormTog = 31031;
constexpr int kCostumeRed = 9001;
constexpr int kCostumeBlue = 9002;

class CharacterCreateTest : public CharacterSelectTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    CharacterCreateContents* Creation() const;
    // The lists built, the tamer and the partner form chosen.
    void Choose(int nTamerID = kTamerRin, int nPartnerID = kPartnerKoro, int nFormID = kFormAgu);
    // A character list of the server with characters in the given slots of three open ones.
    void FillSlots(std::initializer_list<int> kTaken);

    CsCharCreateMng m_kCreation;
    CsTamerMng m_kTamers;
    CsSkillMng m_kSkills;
    CsBaseMng m_kBase;
    CsPelkoMng m_kCreatures;
    CsTacticsMng m_kTactics;
    CsEvolutionMng m_kEvolution;
    CsItemMng m_kItems;
    CsCuidMng m_kCuid;
    CsC_ModelTable m_kModels;
    test::FakeLobbyHost m_kLobbyHost;

private:
    void LoadCreationTables();

    CsCharCreateMng* m_pSavedCreation = nullptr;
    CsTamerMng* m_pSavedTamers = nullptr;
    CsSkillMng* m_pSavedSkills = nullptr;
    CsBaseMng* m_pSavedBase = nullptr;
    CsPelkoMng* m_pSavedCreatures = nullptr;
    CsTacticsMng* m_pSavedTactics = nullptr;
    CsEvolutionMng* m_pSavedEvolution = nullptr;
    CsItemMng* m_pSavedItems = nullptr;
    CsCuidMng* m_pSavedCuid = nullptr;
    CsC_ModelTable* m_pSavedModels = nullptr;
};

} // namespace lobbytest
