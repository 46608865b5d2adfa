#pragma once
// Doubles of the skill-use tests: a connected game client with the test's player data, the answers the
// character seam's fake gives skill use (what it is told goes, with the characters' own lines, into one
// ordered log), a window manager with plain windows of the types skill use opens, and the skill,
// tamer-skill, area and model tables.

#include "CharacterFakes.h"

#include "client/object/CsC_ModelTable.h"
#include "client/ui/WindowFactory.h"
#include "client/ui/cBaseWindow.h"
#include "client/ui/cGameInterface.h"
#include "client/world/playerdata/CDataMng.h"
#include "client/world/skills/cSkillList.h"
#include "client/world/characters/cStateFlags.h"

#include "support/client/FakeCharacters.h"
#include "support/client/FakeInterfaceHost.h"
#include "support/client/FakeWorldHost.h"
#include "support/client/FakeWorld.h"
#include "support/net/game/GameConnection.h"
#include "support/ui/PlainWindows.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace skill_use_test {

// The player's own classes as their game classes give them.
extern const CsC_ClassRTTI kTamerUserRTTI;   // 13 on the tamer's
extern const CsC_ClassRTTI kPartnerUserRTTI; // 11 on the partner's

class Character : public world_test::FakeCharacter
{
public:
    using FakeCharacter::FakeCharacter;
    void MarkLoaded() { m_nLoadState = kLoadedState; }
    void SetLevel(int32_t nLevel) { GetBaseStat()->m_nLevel = nLevel; }
};

// What skill use asks of the player's characters, as these tests answer it through the character seam's
// fake: every character stands (animation kStandAni, battle state 0), may start an action and has 100
// skill points. The test sets the player's tamer, partners, state flags and lists.
constexpr int32_t kStandAni = 900001;
inline void SetSkillUseAnswers(test::FakeCharacters& kSeam)
{
    kSeam.kAnimation.kOther = kStandAni;
    kSeam.kCanStartAction.kOther = true;
    kSeam.kSkillPoints.kOther = 100;
}

using PlainWindow = test::PlainWindow;
// The window manager (g_pGameIF) while it lives, able to make plain windows of the NPC shop (55), the egg
// scan (58), the hatching (64), the warehouse (75), the jump booster (85), the shout (108), the tamer
// summon (131), the accessory (136), the unsealing (139) and the resealing (140) types.
using PlainWindowManager = test::PlainWindowManager<53, 55, 58, 64, 75, 85, 108, 131, 136, 139, 140>;

// The model table with one model of a body size.
class OneModelTable
{
public:
    OneModelTable(uint32_t nModelID, float fSize);
    ~OneModelTable();
    OneModelTable(const OneModelTable&) = delete;
    OneModelTable& operator=(const OneModelTable&) = delete;

private:
    CsC_ModelTable m_kTable;
    CsC_ModelTable* m_pSaved;
};

} // namespace skill_use_test
