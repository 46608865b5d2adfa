#pragma once
// The infinite war's stage model (content 37): a run of numbered battle stages that the player, alone or
// with a party, fights at an infinite-war NPC. It remembers the NPC the player talks to, the NPC whose war
// is in progress, the stage to play next, the stage monsters revealed so far and the player's points; it
// answers the talk menu and the server's answers, sends the start, next-stage and give-up requests (4126,
// 4127) and opens and closes the war's five pop-ups (167 start, 168 give-up, 170 next stage, 171 all
// clear, 172 start countdown), which observe it and call the operations below.
//
// The next-stage or all-clear window is not shown with the stage result: it waits until no monster is
// left in the world, then 3000 ms more on the client's millisecond clock (Update).
//
// Game events: 348 and 349 from the talk menu (payload: the NPC object), 351-354 from packets 4125-4128
// (the network's records). One instance, made by the contents registry; main thread only.

#include "client/network/GamePayloads.h"
#include "client/network/port/WindowTypes.h"
#include "client/shell/contents/IUIContentSubject.h"
#include "client/shell/contents/eContentsID.h"
#include "client/shell/event/eGameEvent.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>

class AdaptPartySystem;
class CNpc;

class CInfiniteWarContents : public IUIContentSubject<CInfiniteWarContents>
{
public:
    static constexpr int kContentsID = CONTENTS_INFINITE_WAR;

    // The notifications its windows register for.
    enum eNOTIFY : int {
        IWN_POINTS = 1,          // int32 points: a stage result arrived
        IWN_START_COUNTDOWN = 2, // float seconds until the stage starts: the start answer arrived
    };

    // The game events it answers.
    enum eEVENT : int {
        EVENT_TALK_START = GE_INFINITE_WAR_TALK_START,     // CNpc*
        EVENT_TALK_GIVEUP = GE_INFINITE_WAR_TALK_GIVEUP,   // CNpc*
        EVENT_STAGE_RESULT = net::GE_INFINITE_WAR_STATE,   // sINFINITE_WAR_STATE (4125)
        EVENT_START_RESULT = net::GE_INFINITE_WAR_TIME,    // sINFINITE_WAR_TIME (4126)
        EVENT_GIVEUP_RESULT = net::GE_INFINITE_WAR_VALUE,  // sINFINITE_WAR_VALUE (4127), not used
        EVENT_WAR_MESSAGE = net::GE_INFINITE_WAR_END,      // nothing (4128)
    };

    enum eMESSAGE : int {
        MSG_IN_BATTLE = 30900,   // start or give up asked while a stage is fought
        MSG_OTHER_WAR = 30902,   // another NPC's war is in progress
        MSG_WAR_MESSAGE = 11080, // the server's packet 4128
    };

    static constexpr uint32_t kPostStageDelay = 3000; // ms after the monster count first reads 0
    static constexpr const char* kSecretPortrait = "Data\\Interface\\InfiniteMatch\\Infinite_Match_secret.tga";

    // A stage's monster as far as revealed.
    struct sStageMonster
    {
        int32_t nMonsterID = 0; // 0: not revealed yet
        std::string strPortrait = kSecretPortrait;
        std::wstring strName = L"???";

        // Stores the id; a monster the table knows also gives its name and large portrait.
        void Reveal(int32_t nID);
    };

    struct sStageInfo
    {
        int32_t nWinPoint = 0;
        int32_t nLosePoint = 0;
        sStageMonster kMonster;
    };
    using StageMap = std::map<int32_t, sStageInfo>; // stage number -> stage

    CInfiniteWarContents();           // subscribes to 348, 349, 351-354
    ~CInfiniteWarContents() override; // drops its subscriptions

    // --- IUIContentBase ---
    int GetContentsID() const override { return kContentsID; }
    bool Initialize() override { return true; }
    void Uninitialize() override { LeaveGame(); }
    bool ConnectContents(ContentsSystem* pRegistry) override; // binds the party adapter to content 31
    void Update(float fFrameTime) override;                    // the post-stage delay
    void OnRouterEvent(const int&) override {}
    void OnGameShow() override {}
    void OnGameHide() override {}
    void OnGameEnter() override { ResetWar(); }
    void OnGameLeave() override { LeaveGame(); }
    void OnGameCovered(const int&) override { LeaveGame(); }
    void OnGameUncovered(const int&) override { ResetWar(); }

    // --- the pop-ups (CInfiniteWarContents_windows.cpp) ---
    void ShowStartWindow(bool bShow); // closing also forgets the talked NPC
    void ShowGiveupWindow(bool bShow);
    void ShowNextStageWindow(bool bShow);
    void ShowAllClearWindow(bool bShow);
    void SendStart();             // start button of 167
    void SendNextStage();         // OK of 170
    void GiveupFromStartWindow(); // give-up button of 167
    void SendGiveup();            // OK of 168
    void SendLeave();             // leave button of 171: only once every stage is revealed

    // --- queries (CInfiniteWarContents_stages.cpp) ---
    CNpc* GetTargetNpc() const { return m_pTalkedNpc; }
    int32_t GetNextStage() const { return m_nNextStage; }
    int32_t GetCurrentStage() const { return m_nCurrentStage; }
    int32_t GetPoints() const { return m_nPoints; }
    bool IsInBattle() const { return m_bInBattle; }
    uint32_t GetTalkedNpcID() const { return m_nTalkedNpcID; }
    uint32_t GetWarNpcID() const { return m_nWarNpcID; }
    int32_t GetPendingWindow() const { return m_nPendingWindow; }
    // The stages of the talked NPC, else of the war's NPC, loaded first; null when the NPC has none.
    const StageMap* GetStageList();
    const sStageInfo* FindStage(int32_t nStage);
    const sStageMonster* FindStageMonster(int32_t nStage);
    int32_t GetNextStageWinPoint(); // 0 without a next stage
    int32_t GetNextStageLosePoint();
    // True without a stage map, or when every stage's monster is known.
    bool IsAllStagesRevealed();
    // False without a party adapter; true outside a party or as its leader.
    bool IsPartyLeaderOrSolo() const;
    // The name of the map the loaded map leads back to; empty when unknown.
    std::wstring GetReturnMapName() const;

    // Fills the NPC's stages from the infinite-war table once; false when the table has none for it.
    bool LoadStageList(uint32_t nNpcID);
    // Reveals the stage's monster and moves the next stage on, when the NPC's stage map holds the stage.
    void RecordStageResult(int32_t nStage, int32_t nMonsterID);
    // Everything forgotten, 167, 170, 168 and 171 closed; the countdown (172) plays on.
    void ResetWar();

private:
    // Event handlers (CInfiniteWarContents.cpp).
    void OnTalkStart(void* pPayload);
    void OnTalkGiveup(void* pPayload);
    void OnStageResult(void* pPayload);
    void OnStartResult(void* pPayload);
    void OnGiveupResult(void*) {}
    void OnWarMessage(void* pPayload);

    // The NPC of a talk menu entry; null, after message 30900 while a stage is fought, when it does nothing.
    CNpc* TalkEntryNpc(void* pPayload) const;
    void LeaveGame(); // ResetWar, then every observer dropped
    void SetTalkedNpc(CNpc* pNpc);
    void ForgetTalkedNpc();
    // The talked NPC's id, else the war's.
    uint32_t ActiveNpcID() const { return m_nTalkedNpcID != 0 ? m_nTalkedNpcID : m_nWarNpcID; }
    StageMap* FindStageMap(uint32_t nNpcID);
    void NotifyPoints();
    void NotifyCountdown(float fSeconds);

    int32_t m_nPendingWindow = 0; // 0, WT_INFINITE_WAR_NEXT_STAGE or WT_INFINITE_WAR_ALL_CLEAR
    bool m_bDelayArmed = false;
    uint32_t m_nDelayStart = 0;  // client ms
    uint32_t m_nDelayLength = 0; // ms
    CNpc* m_pTalkedNpc = nullptr; // not owned
    uint32_t m_nTalkedNpcID = 0;
    uint32_t m_nWarNpcID = 0;
    std::map<uint32_t, StageMap> m_kStageCache; // NPC id -> its stages
    int32_t m_nPoints = 0;
    int32_t m_nNextStage = 1; // -1 after the last stage
    int32_t m_nCurrentStage = 0;
    bool m_bInBattle = false;
    std::unique_ptr<AdaptPartySystem> m_pParty;
};
