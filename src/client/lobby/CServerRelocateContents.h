#pragma once
// The server relocation's content (content 35): it moves the player's tamer with its partner to another
// server of the same service. Using the relocation item opens it (flow 15 over the world); the player
// reads the terms (page 0) and what changes (page 1), then on the request page (2) picks the target
// server, agrees to give up the shared warehouse, has a new tamer name checked by the game server and
// sends the request. Its windows run its operations and draw what it tells them.
//
// Game events: 334 (opened, int* item position), 335 (name-check answer, int* code), 336 (request answer,
// int* code), 337 (the question whether a relocation is open, uint8_t* answer). Notifications to the
// windows: 0 the page (int), 1 the chosen server (int), 2 the name-check answer (byte), 3 the request
// answer (byte), 4 the typed name changed after a successful check (nothing).
//
// Files: CServerRelocateContents.cpp (life, opening, pages, server, name, request, answers),
// CServerRelocateContents_scene.cpp (the background scene and the camera it takes and gives back).

#include "client/lobby/LobbyContents.h"
#include "client/map/CsNodeObj.h"
#include "client/shell/contents/eContentsID.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class AdaptCommunityContesnt;
class AdaptTradeContents;
class AdaptUnionStore;

class CServerRelocateContents : public LobbyContents<CServerRelocateContents, CONTENTS_SERVER_RELOCATE>
{
public:
    enum eNOTIFY : int {
        NOTIFY_PAGE = 0,
        NOTIFY_SERVER = 1,
        NOTIFY_NAME_RESULT = 2,
        NOTIFY_RESULT = 3,
        NOTIFY_NAME_CHANGED = 4,
    };
    enum ePAGE : int { PAGE_CLOSED = -1, PAGE_TERMS = 0, PAGE_CAUTION = 1, PAGE_REQUEST = 2 };

    static constexpr int kAccepted = 10100; // the server's answer for an accepted name or request
    static constexpr int kMsgTrading = 10029;
    static constexpr int kMsgNameLength = 10021;
    static constexpr int kMsgNameCharacter = 10029;
    static constexpr int kMsgForbiddenName = 10102;
    static constexpr int kMsgInGuild = 10105;
    static constexpr int kMsgStoreOpen = 10106;
    static constexpr int kMsgTooEarly = 10107;
    static constexpr int kMsgNoFreeSlot = 10108;
    static constexpr int kMsgNoItem = 10113;
    static constexpr int kMsgNoServer = 10114;
    static constexpr int kMsgNameNotConfirmed = 10115;
    static constexpr int kMsgWarehouseNotAgreed = 10119;
    static constexpr int kMsgWaiting = 14010;
    static constexpr int kNameMinimum = 3;
    static constexpr int kNameMaximum = 12;
    static constexpr const char* kSceneFile = "Data/etcobject/ServerRelocateBG.nif";

    CServerRelocateContents(); // subscribes to game events 334 to 337
    ~CServerRelocateContents() override;

    // Binds the community (33), consignment-store (27) and trade (22) adapters; false when one fails.
    bool ConnectContents(ContentsSystem* pRegistry) override;
    // Its windows stand over the hidden world: hiding the world keeps them.
    void OnGameHide() override {}

    // --- the windows' operations ---
    void Close();    // pops flow 15; page 0
    void NextPage(); // 0 -> 1 -> 2, notifying 0; nothing at 2
    void PrevPage(); // 2 -> 1 -> 0, notifying 0; nothing at 0
    void SelectServer(int nServerID);
    void SetWarehouseAgreed(bool bAgreed) { m_bWarehouseAgreed = bAgreed; }
    // The check-name button: true when the check went to the game server (the window then disables the
    // button). Refusals show their message (see the .cpp).
    bool CheckName(const std::wstring& strName);
    // The typed name changed: a confirmed name is confirmed no more (notifies 4).
    void InvalidateName();
    // The register button: true when the request went to the game server; the first failing condition
    // shows its message and answers false.
    bool Request();

    // --- the background scene and the camera (CServerRelocateContents_scene.cpp) ---
    void LoadScene();              // the scene loaded, the camera taken (its range saved)
    void UpdateScene(float fTime); // the scene at the time, with its controllers
    void RenderScene();            // the scene's entries
    void Leave();                  // closed; the camera given back; the scene dropped

    // --- game events ---
    void OnOpen(void* pPayload);       // 334
    void OnNameResult(void* pPayload); // 335
    void OnResult(void* pPayload);     // 336
    void OnQuery(void* pPayload);      // 337

    int GetPage() const { return m_nPage; }
    int GetItemPosition() const { return m_nItemPos; }
    int GetTargetServer() const { return m_nTargetServer; }
    const std::wstring& GetName() const { return m_strName; }
    bool IsNameConfirmed() const { return m_bNameConfirmed; }
    bool IsWarehouseAgreed() const { return m_bWarehouseAgreed; }
    float GetSavedMinDistance() const { return m_fSavedMinDistance; }
    float GetSavedMaxDistance() const { return m_fSavedMaxDistance; }
    CsNodeObj& GetScene() { return m_kScene; }
    // The conditions the request page shows and the request checks.
    bool IsInGuild() const;
    bool HasStoreOpen() const;
    // The tamer's relocation time stamp is 0 or not later than the server time; else the seconds left.
    bool IsRelocateTimeReached(int32_t* pRemaining = nullptr) const;
    // The maximum money that may be carried to the server (kind 1 of the transfer table; 0 without).
    static int64_t GetMaxMoney(int nServerID);
    // Whether the server has a free character slot.
    static bool HasFreeSlot(int nServerID);
    // The servers a tamer may move to, in the service list's order: every one but the current server that
    // the transfer table lets take part.
    struct sTARGET
    {
        int nServerID;
        std::wstring strName;
    };
    static std::vector<sTARGET> ListTargetServers();

private:
    void SetPage(int nPage);
    void NotifyInt(int nNotifyID, int nValue);
    void NotifyByte(int nNotifyID, uint8_t nValue);
    void Reset(); // target server and page -1, no name, both flags false

    int m_nPage = PAGE_CLOSED;
    int m_nItemPos = -1;
    int m_nTargetServer = -1;
    std::wstring m_strName;
    bool m_bNameConfirmed = false;
    bool m_bWarehouseAgreed = false;
    CsNodeObj m_kScene;
    float m_fSavedMinDistance = 0.0f;
    float m_fSavedMaxDistance = 0.0f;
    std::unique_ptr<AdaptCommunityContesnt> m_pCommunity;
    std::unique_ptr<AdaptUnionStore> m_pUnionStore;
    std::unique_ptr<AdaptTradeContents> m_pTrade;
};
