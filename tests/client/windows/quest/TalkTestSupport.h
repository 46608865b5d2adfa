#pragma once
// The fixture of the NPC talk window's and the quest dialogues' tests: the quest windows' fixture with the
// player's tamer and partner, NPCs made from table rows the test writes (their function records filled
// by the test), the map list and map portal tables, a small item table (the guild founding item, the
// capsule coin and a ticket), and a recorder of the game events the talk window fires.

#include "QuestWindowsTestSupport.h"
#include "TutorialTestSupport.h"

#include "client/table/CsBaseMng.h"
#include "client/table/CsItemMng.h"
#include "client/table/CsMapListMng.h"
#include "client/table/CsMapPortalMng.h"
#include "client/table/CsNpcMng_records.h"

#include "support/TempDir.h"
#include "support/client/NpcTestSupport.h"

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

class CNpc;
class cTalk;

namespace test {

// An NPC table row of the type with the payload its function record reads (an empty item list, no portal
// entries, the special event's kind).
npc_test::sNPC_ROW TalkNpc(int32_t nID, int32_t nType, const wchar_t* szName = L"Keeper", int32_t nEventKind = 0);

class TalkTest : public QuestWindowsTest {
public:
    static constexpr int32_t kMapID = 3;
    static constexpr int32_t kOtherMapID = 4;
    static constexpr uint32_t kGuildItem = 26001;   // type 75, subtype 0
    static constexpr uint32_t kCoinItem = 6504;     // type 100, subtype 0
    static constexpr uint32_t kTicketItem = 7001;
    static constexpr int32_t kFoundingItems = 3;   // base setting 1: the guild founding items needed

protected:

    TalkTest();
    ~TalkTest() override;
    void SetUp() override;
    void TearDown() override;

    // The NPCs of the rows (the event NPC of the tamer is 94000), the tamer at (0, 0) on kMapID.
    void MakeNpcs(const std::vector<npc_test::sNPC_ROW>& kRows);
    CNpc* Npc(uint32_t nNpcID) const;
    // The table's record of the NPC, whose function record the test fills.
    CsNpcMng::sNPC& NpcRecord(uint32_t nNpcID) const;
    // The map portal table with the portals (each in the group of its map).
    void LoadPortals(const std::vector<CsMapPortalMng::sPORTAL>& kPortals);
    // An NPC portal of kMapID: the NPC's entry n leads to the destination map.
    static CsMapPortalMng::sPORTAL NpcPortal(int32_t nPortalID, int32_t nNpcID, int32_t nEntry, int32_t nDestination);
    void PutItem(int32_t nSlot, uint32_t nItemID, uint32_t nCount);
    void SetTamerLevel(int32_t nLevel);

    // The talk window opened (with sound) and its target set without the notification.
    cTalk* OpenTalk(CsC_AvObject* pNpc);
    cTalk* Talk() const;
    // The rows with an action: {action, parameter}.
    static std::vector<std::pair<int, int>> Actions(const cTalk& kTalk);
    // A click on a row (its point plus a few pixels).
    void ClickRow(cTalk& kTalk, int nRow);
    // The index of the first row with the action (and the parameter when not INT_MAX); -1 when none.
    static int FindRow(const cTalk& kTalk, int nAction, int nParameter = INT_MAX);

    // The game events fired since the last Clear, with a copy of their first four bytes.
    struct sFIRED
    {
        int nEvent;
        void* pPayload;
        int32_t nFirstValue;
        int32_t nStoreKind = 0; // the store's open request (83): its kind
    };
    void RecordEvents(const std::vector<int>& kEvents);
    std::vector<sFIRED> m_kFired;

    std::unique_ptr<TutorialCharacters> m_pCharacters;

private:
    class Recorder;
    std::unique_ptr<Recorder> m_pRecorder;
    TempDir m_kTables;
    CsItemMng m_kItems;
    CsBaseMng m_kBase;
    CsBaseMng* m_pSavedBase = nullptr;
    CsMapListMng m_kMaps;
    CsMapPortalMng m_kPortals;
    CsItemMng* m_pSavedItems = nullptr;
    CsMapListMng* m_pSavedMaps = nullptr;
    CsMapPortalMng* m_pSavedPortals = nullptr;
    uint32_t m_nSavedMapID = 0;
};

} // namespace test
