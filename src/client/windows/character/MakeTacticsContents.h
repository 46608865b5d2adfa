#pragma once
// The egg hatching model (content 25). The player places a mercenary egg (item type 93) in an
// incubator, raises its data level (0-5) by inserting data items of one of the egg's two grades, may
// protect it with a backup disk (item type 171), may play the chance game to shift the next insertion's
// success chance, and finally hatches the egg into a named mercenary. The incubator is an NPC of the
// incubator kind or the portable incubator model; the npc id given to the operations is the NPC table
// id, 0 for the portable one.
//
// The content holds the incubator's egg and backup disk (60-byte item records: the egg's level lives in
// the count bits of its first word), the chosen grade, the waiting flag of an outstanding insertion and
// the chance game's state. The server restores and answers through game events 209-220 (the payloads are
// the protocol's records); events 212-214 are queries other parts fire. The hatching window (cMakeTactics,
// 64) observes notification 4, the chance game's window (126) notifications 0-3.
//
// Without a game connection nothing is placed, taken, consumed or inserted: the server makes every one of
// those effects. Files: MakeTacticsContents.cpp (events and queries), MakeTacticsContents_items.cpp
// (placing, searches, insertion and the requests).

#include "client/network/port/WindowTypes.h"
#include "client/shell/contents/IUIContentSubject.h"
#include "client/shell/contents/eContentsID.h"
#include "client/table/CsTacticsMng.h"
#include "client/table/cItemData.h"

#include <cstdint>

class AdaptTutorialQuest;

class MakeTacticsContents : public IUIContentSubject<MakeTacticsContents>
{
public:
    static constexpr int kContentsID = CONTENTS_MAKE_TACTICS;
    static constexpr int kEggType = 93;
    static constexpr int kBackupType = 171;
    static constexpr int kBackupProtectsBelow = 4;  // a disk of subtype 2 cannot protect an egg from this level
    static constexpr int kBackupLimitedSubType = 2;
    static constexpr int kTopLevel = 5;
    static constexpr int64_t kChanceCostStep = 5000;  // the chance game costs (level + 1) x this
    static constexpr int kCountdownSubID = 5;

    enum eNOTIFY : int {
        NOTIFY_CHANCE_STARTED = 0,   // 215
        NOTIFY_CHANCE_COLUMN = 1,    // 216
        NOTIFY_CHANCE_TIMEOUT = 2,   // 217
        NOTIFY_CHANCE_ENDING = 3,    // 219, before the chance fields change
        NOTIFY_CHANCE_RESULT = 4,    // 219, stored
    };
    // What placing answers.
    enum ePLACE : int32_t { PLACE_OFFLINE = 0, PLACE_REFUSED = 1, PLACE_SENT = 2 };
    // What SendInsertData answers.
    enum eINSERT : uint8_t { INSERT_SENT = 0, INSERT_OFFLINE = 1 };

    MakeTacticsContents();            // subscribes to events 209-220
    ~MakeTacticsContents() override;  // drops the tutorial adapter, its subscriptions and observers

    // --- IUIContentBase ---
    int GetContentsID() const override { return kContentsID; }
    bool Initialize() override { return true; }
    void Uninitialize() override {}
    // Binds a new tutorial adapter to content 36; false when that binding fails.
    bool ConnectContents(ContentsSystem* pRegistry) override;
    void Update(float) override {}
    void OnRouterEvent(const int&) override {}
    void OnGameShow() override {}
    void OnGameHide() override {}

    // --- the incubator's records ---
    int32_t GetEggItem() const { return static_cast<int32_t>(m_kEgg.GetId()); }
    uint32_t GetEggLevel() const { return m_kEgg.GetCount(); }
    cItemData* GetEggRecord() { return &m_kEgg; }
    int32_t GetBackupItem() const { return static_cast<int32_t>(m_kBackup.GetId()); }
    cItemData* GetBackupRecord() { return &m_kBackup; }
    // The egg's hatching record, or null (an egg without one cannot be hatched).
    const CsTacticsMng::sOVREL_EVO* GetEggTable() const;
    uint8_t IsWaiting() const { return m_bWaiting; }
    void SetWaiting(uint8_t bWaiting) { m_bWaiting = bWaiting; }
    int32_t GetGrade() const { return m_nGrade; }
    void SetGrade(int32_t nGrade) { m_nGrade = nGrade; }
    void NextGrade() { ++m_nGrade; }  // the window wraps it
    int32_t GetGradeCount() const { return m_nGradeCount; }
    void SetGradeCount(int32_t nCount) { m_nGradeCount = nCount; }
    int32_t GetTopLevel() const { return m_nTopLevel; }
    void SetTopLevel(int32_t nLevel) { m_nTopLevel = nLevel; }
    int32_t GetEggSearchPos() const { return m_nEggSearchPos; }
    int32_t GetBackupSearchPos() const { return m_nBackupSearchPos; }
    int32_t GetPendingLevel() const { return m_nPendingLevel; }
    int32_t GetRequiredDataCount() const { return m_nRequiredCount; }
    uint8_t GetFlagByte() const { return m_kEgg.m_nRate; }
    void ApplyPendingLevel();
    void ClearEgg();  // the egg is gone: its first word and its expiry zeroed
    void ClearEggRecord() { m_kEgg = cItemData{}; }
    void ClearBackupRecord() { m_kBackup = cItemData{}; }
    void ReturnEggToInventory() { ReturnToInventory(m_kEgg); }
    void ReturnBackupToInventory() { ReturnToInventory(m_kBackup); }

    // --- the chance game's state ---
    uint16_t GetFirstColumnLimit() const { return m_nFirstColumnLimit; }
    uint16_t GetNextColumn() const { return m_nNextColumn; }
    uint16_t GetNextColumnLimit() const { return m_nNextColumnLimit; }
    uint16_t GetTimeoutColumnLimit() const { return m_nTimeoutColumnLimit; }
    uint8_t GetColumnFlag() const { return m_nColumnFlag; }
    uint16_t GetChanceResult() const { return m_nChanceResult; }
    uint8_t GetChancePlayed() const { return m_bChancePlayed; }
    void SetChancePlayed(uint8_t bPlayed) { m_bChancePlayed = bPlayed; }

    // --- the operations the windows call (MakeTacticsContents_items.cpp) ---
    // The item type of an inventory slot for registering: 93 an egg, 171 a backup disk; anything else
    // prints 11014. While waiting 10004. -1 when refused.
    int32_t ClassifyItem(int32_t nIndex) const;
    // 171 when the slot holds a backup disk (no message); while waiting 10004 and -1.
    int32_t CheckBackupItem(int32_t nIndex) const;
    // The searches over the open slots, from the stored position round to it; a hit stores its index + 1.
    bool FindNextEgg();
    bool FindNextBackupDisk();
    int32_t PlaceEgg(int32_t nIndex, uint32_t nNpcID);
    int32_t PlaceBackupDisk(int32_t nIndex, uint32_t nNpcID);
    // True when the insertion is refused (its message shown); sets the required data count.
    bool CheckInsertData();
    // False once the egg reached the grade's confirmation level: box 30054 is open.
    bool CheckConfirmLevel();
    uint8_t SendInsertData(uint32_t nNpcID);
    // The egg or disk leaves the incubator; false (nothing changes) without a connection.
    bool RemoveEgg(uint32_t nNpcID);
    bool ReturnEgg(uint32_t nNpcID);
    bool ReturnBackupDisk(uint32_t nNpcID);
    // The egg hatches under the name; false (nothing changes) without a connection.
    bool SendHatch(const wchar_t* szName, uint32_t nNpcID);
    // The chance game's cost leaves the money (event 215).
    void PayChanceCost();
    static int64_t ChanceCost(uint32_t nLevel) { return (static_cast<int64_t>(nLevel) + 1) * kChanceCostStep; }
    void CloseMinigame();
    bool IsTutorialRunning() const;
    void SendChanceStop(uint8_t nFlag, uint16_t nColumn);
    void SendChanceTimeout();
    void SendChanceEnd(uint8_t nFinished);

    // The level a count-bits value names when it is one the gauge shows (0-5).
    static bool IsLevel(int64_t nLevel) { return nLevel >= 0 && nLevel <= kTopLevel; }

private:
    void OnRestore(void* pPayload);        // 209
    void OnFlagByte(void* pPayload);       // 210
    void OnLevel(void* pPayload);          // 211
    void OnLevelQuery(void* pPayload);     // 212
    void OnHasEggQuery(void* pPayload);    // 213
    void OnEggQuery(void* pPayload);       // 214
    void OnChanceStart(void* pPayload);    // 215
    void OnChanceColumn(void* pPayload);   // 216
    void OnChanceTimeout(void* pPayload);  // 217
    void OnChanceRefused(void* pPayload);  // 218
    void OnChanceResult(void* pPayload);   // 219
    void OnChanceState(void* pPayload);    // 220
    void NotifyEmpty(int nNotifyID);

    // A copy of the record with a count of 1 goes into the inventory; the record is zeroed.
    static void ReturnToInventory(cItemData& kRecord);
    // Copies the slot's record with only its id bits kept, and takes one unit from the slot.
    static bool TakeFromSlot(int32_t nIndex, cItemData& kRecord);

    cItemData m_kEgg{};
    cItemData m_kBackup{};
    int32_t m_nPendingLevel = 0;
    int32_t m_nEggSearchPos = 0;
    int32_t m_nBackupSearchPos = 0;
    int32_t m_nRequiredCount = 0;
    int32_t m_nGrade = 0;
    int32_t m_nGradeCount = 0;
    int32_t m_nTopLevel = 0;
    uint8_t m_bWaiting = 0;
    AdaptTutorialQuest* m_pTutorial = nullptr;
    uint16_t m_nFirstColumnLimit = 0;
    uint16_t m_nNextColumn = 0;
    uint16_t m_nNextColumnLimit = 0;
    uint16_t m_nTimeoutColumnLimit = 0;
    uint8_t m_nColumnFlag = 0;
    uint16_t m_nChanceResult = 0;
    uint8_t m_bChancePlayed = 0;
};
