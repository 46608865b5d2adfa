#pragma once
// The loading screen's content (content 7): it builds the world one step per frame between character
// selection (or a portal, a battle, a server relocation) and the game world, tells its window the
// progress (0 to 100), sends the enter-world message when the world is built and, when the server's
// initial game data arrives, leaves for the in-game flow, the battle flow or back to the flow below.
// It also carries out portal moves and takes over a battle's set-up for the window.
//
// Game events, subscribed in this order: 22 (portal move), 23 (game server entered), 24 (map-load
// progress), 7 (initial game data); 362 (fade-in done) only between 23 and 7. Router id 6 (the battle
// system announces a battle). Notification 0 to the window: the progress as an int.
//
// Files: LoadingContents.cpp (life, progress, the step machine, entering and leaving),
// LoadingContents_portal.cpp (the portal move and the battle set-up).

#include "client/lobby/LobbyContents.h"
#include "client/shell/contents/eContentsID.h"

#include <cstdint>
#include <list>
#include <memory>
#include <string>

class AdaptBattleSystem;

class LoadingContents : public LobbyContents<LoadingContents, CONTENTS_LOADING>
{
public:
    enum eNOTIFY : int {
        NOTIFY_PROGRESS = 0,
    };
    static constexpr int kRouterBattle = 6;
    static constexpr int kMsgPortalInBattle = 40013;
    static constexpr const char* kPortalSound = ".\\System\\Item_portal_01.wav";
    static constexpr int kPlayModeOther = 3;

    // One member of a team as the window shows it.
    struct sMEMBER
    {
        uint8_t bHighlight = 0;
        std::string strPicture;
    };
    // The battle the loading leads into (all 0 and empty outside a battle).
    struct sBATTLE_INFO
    {
        uint8_t bBattle = 0;
        uint8_t nOwnTeam = 0;
        int nValue = 0;
        int nType = 0;
        std::list<sMEMBER> kOwnTeam;
        std::list<sMEMBER> kOtherTeam;
    };

    LoadingContents(); // subscribes to game events 22, 23, 24, 7 and router id 6
    ~LoadingContents() override;

    // Binds the battle adapter to content 30; false when that fails.
    bool ConnectContents(ContentsSystem* pRegistry) override;
    // One step of the step machine while running.
    void Update(float fFrameTime) override;
    // Router id 6: takes over the battle set-up; other ids do nothing.
    void OnRouterEvent(const int& nRouterID) override;

    // Stores a changed progress and notifies 0 with it; an unchanged one sends nothing.
    void SetProgress(int nProgress);
    int GetProgress() const { return m_nProgress; }
    bool IsRunning() const { return m_bRunning; }
    const sBATTLE_INFO& GetBattleInfo() const { return m_kBattle; }
    // The members of one team for a battle type: 1-4 as many, 5 eight, 6 sixteen, any other 0.
    static int GetTeamSize(int nBattleType);

    // --- game events ---
    void OnGameServerEnter(void* pPayload); // 23
    void OnFadeInDone(void* pPayload);      // 362
    void OnMapLoad(void* pPayload);         // 24: int*, the progress
    void OnInitGameData(void* pPayload);    // 7
    void OnPortalMove(void* pPayload);      // 22: int*, the portal index

private:
    void Step();
    void TakeBattleSetup();
    void MoveThroughPortal(int nPortalIndex);
    static void SendEnterWorld();

    std::unique_ptr<AdaptBattleSystem> m_pBattle;
    int m_nProgress = 0;
    bool m_bRunning = false;
    sBATTLE_INFO m_kBattle;
};
