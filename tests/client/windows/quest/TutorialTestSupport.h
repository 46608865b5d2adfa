#pragma once
// The doubles of the tutorial tests: the player's tamer and partner in a character manager of their own,
// an NPC manager with NPCs of a table written by the test, world hooks that answer the selected target,
// and the tutorial model's surroundings (game events, settings, quest table and player data, the
// contents registry holding the model, plain windows of the types it opens and closes).

#include "client/shell/cResist.h"
#include "client/shell/contents/ContentsSystem.h"
#include "client/shell/contents/CreateContentsObject.h"
#include "client/shell/event/GameEventMng.h"
#include "client/table/CsQuestMng.h"
#include "client/world/characters/CCharMng.h"
#include "client/world/playerdata/CDataMng.h"
#include "client/world/characters/CNpcMng.h"
#include "client/world/characters/CPelkoUser.h"
#include "client/world/characters/CTamerUser.h"
#include "client/world/quest/cQuestProcess.h"

#include "support/TempDir.h"
#include "support/client/FakeMessageBoxes.h"
#include "support/client/FakeWorld.h"
#include "support/client/NpcTestSupport.h"
#include "support/client/QuestTableFile.h"
#include "support/ui/PlainWindows.h"
#include "support/client/FakeContentsFactory.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CTutorialContents;
class cTraceBase;

namespace test {

// The player's tamer and partner (g_pCharMng while it lives) and the NPCs of the given ids, each placed
// in its slot (g_pNpcObjMng while it lives).
class TutorialCharacters
{
public:
    explicit TutorialCharacters(const std::vector<int32_t>& kNpcIDs = {});
    // The NPCs of the table rows (of any type), each placed in its slot.
    static constexpr struct sWITH_ROWS {} kWithRows{};
    TutorialCharacters(sWITH_ROWS, const std::vector<npc_test::sNPC_ROW>& kRows);
    ~TutorialCharacters();
    TutorialCharacters(const TutorialCharacters&) = delete;
    TutorialCharacters& operator=(const TutorialCharacters&) = delete;

    class Tamer final : public CTamerUser
    {
    public:
        Tamer() { m_pBaseStat = new sUSER_STAT(this); }
    };
    class Partner final : public CPelkoUser
    {
    public:
        Partner() { m_pBaseStat = new sUSER_STAT(this); }
    };

    Tamer kTamer;
    Partner kPartner;
    CNpcMng kNpcs;
    FakeWorldHost kHooks{npc_test::QueuesNpcsAndItems}; // its selected target the test sets

private:
    CCharMng m_kManager;
    std::unique_ptr<npc_test::ScopedNpcTable> m_pNpcTable;
    CCharMng* m_pSavedManager;
    CNpcMng* m_pSavedNpcs;
};

// A tutorial quest row: kind 7 with the conditions {kind, tutorial type, needed, P1, P2, P3}.
sQUEST_FILE_ROW TutorialQuest(uint32_t nID, const std::vector<CsQuestMng::sCONDITION_RECORD>& kConditions = {});
// A client-tested condition of a type with its parameters.
CsQuestMng::sCONDITION_RECORD ClientCondition(int32_t nType, int32_t nNeeded = 1, int32_t nP1 = 0, int32_t nP2 = 0,
                                              int32_t nP3 = 0);

// The check of one "Condition" element of the indicator file (its Type and attributes); null when the
// text is no element or names no check.
std::unique_ptr<cTraceBase> MakeTraceCheck(const std::string& strElement);

// The model's surroundings without a device: events, settings, quest table, player data, the registry
// with content 36 and plain windows 54, 59, 60, 87 and 88.
class TutorialModelTest : public testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    void LoadQuests(const std::vector<sQUEST_FILE_ROW>& kRows);
    // The quest in an active slot, its progress built from the table.
    void PutInProgress(int nSlot, uint32_t nQuestID);
    void Complete(uint32_t nQuestID);
    // The tamer's tutorial state word.
    void SetTutorialWord(uint32_t nWord) { m_pCharacters->kTamer.SetStartWord(nWord); }
    CTutorialContents& Model() const;
    // The in-game flow starts: the start hook, then the entered hook.
    void EnterGame();

    std::unique_ptr<GameEventMng> m_pEvents;
    std::unique_ptr<cResist> m_pResist;
    CsQuestMng m_kQuests;
    std::unique_ptr<CDataMng> m_pData;
    std::unique_ptr<TutorialCharacters> m_pCharacters;
    std::unique_ptr<ContentsSystem> m_pRegistry;
    std::unique_ptr<PlainWindowManager<54, 59, 60, 87, 88>> m_pWindows;
    FakeMessageBoxes m_kMessages;
    FakeWorld m_kWorld;

private:
    TempDir m_kDir;
    std::unique_ptr<test::FakeContentsFactory> m_pFakeContents;
    CDataMng* m_pSavedData = nullptr;
    CsQuestMng* m_pSavedQuests = nullptr;
    cResist* m_pSavedResist = nullptr;
};

} // namespace test
