#pragma once
// The battle arena model (content 30): one player's way through the arena. Talking to a battle-registrant
// NPC opens the registration screen (flow 12) over a small 3D room; the registration goes to the game
// server (30002); while registered the player waits in the world; the server offers a match, the members
// answer (30005), the battle starts on a battle map, rounds are announced and ended, and the result is
// shown on the result screen (flow 14) over the same room with copies of the player's characters.
//
// The model turns game events 318-333 into state, window and flow changes and notifications to its
// windows (eBattleNotify), and answers the loading screen, the cash shop and the party model through
// IBattleSystemQuery (AdaptBattleSystem). One instance, made by the contents registry; main thread only.
//
// Files: CBattleSystemContents.cpp (life, reset, the window operations, the query interface),
// _events.cpp (the sixteen event handlers), _regist.cpp (the mode table, the registration steps and
// the registration request), _rooms.cpp (the registration and result rooms, their characters and the
// room cameras).

#include "client/network/BattlePayloads.h"
#include "client/network/port/WindowTypes.h"
#include "client/shell/contents/AdaptBattleSystem.h"
#include "client/shell/contents/IUIContentSubject.h"
#include "client/shell/contents/eContentsID.h"
#include "client/shell/flow/eFlowID.h"

#include "client/map/CsNodeObj.h"

#include "engine/main/math/NiPoint3.h"

#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <vector>

class AdaptPartySystem;
class ContentsStream;
class CsC_AvObject;
class CsC_PartObject;

// The notifications the battle windows register for.
enum eBattleNotify : int {
    BN_STEP_CHANGED = 0,     // int32 the new registration step
    BN_MODE_CHANGED = 1,     // empty
    BN_MATCH_FOUND = 2,      // empty
    BN_MY_ANSWER = 3,        // int32 own tamer object id, byte ready as received
    BN_MEMBER_ANSWER = 4,    // int32 object id, byte ready as received
    BN_REGIST_FAILED = 5,    // empty
    BN_MATCH_CLOSED = 6,     // empty
    BN_START_COUNTDOWN = 7,  // float (its bits as int32) seconds until the round starts
    BN_ROUND_START = 8,      // float (its bits as int32) round length in seconds
    BN_BATTLE_END = 9,       // empty
};

class CBattleSystemContents : public IUIContentSubject<CBattleSystemContents>, public IBattleSystemQuery
{
public:
    static constexpr int kContentsID = CONTENTS_BATTLE_SYSTEM;
    static constexpr const char* kRoomFile = "Data/etcobject/BattleWaitRoom.nif";

    // The game events it answers (319-329 are the server's, named in BattlePayloads.h).
    enum eEVENT : int {
        GE_BATTLE_REGIST_NPC = 318,    // the NPC object
        GE_BATTLE_IS_REGISTERED = 330, // uint8_t out: registered
        GE_BATTLE_IS_MY_TEAM = 331,    // CPelko::sTEAM_QUERY
        GE_BATTLE_IS_PLAYING = 332,    // uint8_t out: on a battle map
        GE_BATTLE_TICKET_ADD = 333,    // int32_t the used stack's count
    };

    // The messages of the arena.
    enum eMESSAGE : int {
        MSG_IN_PARTY = 40000,
        MSG_INVITING = 40001,
        MSG_REGISTERED = 40002,
        MSG_NO_TICKETS = 40003,
        MSG_NO_ENTRIES = 40004,
        MSG_NOT_ENTERABLE = 40005,
        MSG_LEVEL_TOO_LOW = 40006,
        MSG_REGIST_TAKEN = 40016,
        MSG_REGIST_CANCELLED = 40017,
    };

    // One member of an offered match.
    struct sMemberInfo
    {
        bool bIsMe = false;
        std::wstring strTamerName;
        uint32_t nObjectID = 0;
        uint32_t nPelkoType = 0;
        std::string strPortrait; // the creature's XL portrait
        bool bReady = false;
    };
    using TeamMap = std::map<uint8_t, std::list<sMemberInfo>>;

    // Registration and match state.
    struct sMatchInfo
    {
        bool bRegistered = false;
        uint32_t nMatchID = 0; // 0 while only registered
        uint32_t nType = 1;
        uint32_t nMode = 1;
        uint32_t nServerValue = 0; // kept; nothing reads it
        uint8_t nOwnTeam = 0;
        TeamMap kTeams;

        void Reset();
        // Rebuilds the team lists from an offer's teams; the own team is the team that holds the player's
        // tamer, 0 when none does.
        void SetTeams(const std::map<uint8_t, std::vector<net::sBATTLE_MEMBER>>& kOffer);
        // The first member (teams in key order, lists in order) with the object id; null when none.
        sMemberInfo* FindMember(uint32_t nObjectID);
    };

    // One battle type's record: the entries the server counts and the points gathered from results.
    struct sTypeRecord
    {
        uint32_t nEntriesUsed = 0;
        uint64_t nPoints = 0;
    };

    struct sReward
    {
        uint32_t nItemID = 0;
        uint32_t nCount = 0;
    };

    // One mode row of one battle type.
    struct sModeInfo
    {
        uint32_t nMapID = 0;
        std::wstring strMapName;
        std::string strPicture;
        uint32_t nMinLevel = 0;
        uint32_t nTicketsNeeded = 0;
        uint32_t nEntryLimit = 0;
        uint32_t nEntriesUsed = 0;
        std::vector<sReward> kWinRewards;
        std::vector<sReward> kLoseRewards;

        std::wstring GetMapName() const { return strMapName; }
        std::string GetPicture() const { return strPicture; }
        const std::vector<sReward>& GetWinRewards() const { return kWinRewards; }
        const std::vector<sReward>& GetLoseRewards() const { return kLoseRewards; }
        bool HasEntriesLeft() const { return nEntriesUsed < nEntryLimit; }
    };
    using ModeTable = std::map<int32_t, std::map<int32_t, std::list<sModeInfo>>>;

    // A creature preview of the registration room: its local-only creature (may be none), portrait and name.
    struct sPreviewPelko
    {
        CsC_AvObject* pObject = nullptr;
        std::string strPortrait;
        std::wstring strName;

        // The creature at the box, scaled down to the box when taller than it.
        void Create(uint32_t nPelkoType, const NiPoint3& kBoxPos, float fBoxSize);
    };
    using PreviewMap = std::map<uint32_t, sPreviewPelko>;

    // The registration screen's block: the steps, the mode table, the previews and the room.
    struct sRegistScene
    {
        uint32_t nStep = 0; // 0 type selection, 1 mode selection
        ModeTable kModeTable;
        PreviewMap kEnterable;
        PreviewMap kOwnPartner;
        CsC_AvObject* pShown = nullptr; // not owned
        CsNodeObj kRoom;
        NiPoint3 kBoxPos{0.0f, 0.0f, 0.0f};
        float fBoxSize = 0.0f;
        uint32_t nNpcID = 0;
        uint32_t nType = 1;
        uint32_t nMode = 1;
        uint32_t nMapID = 0;
        const sModeInfo* pModeInfo = nullptr;

        // --- the mode table and the steps (_regist.cpp) ---
        void BuildModeTable();
        void ApplyTypeCounts(const std::map<uint8_t, sTypeRecord>& kRecords);
        bool SelectType(uint32_t nNewType);
        bool PrevMode();
        bool NextMode();
        bool IsEnterable(uint32_t nPelkoType) const { return kEnterable.count(nPelkoType) != 0; }
        bool HasEntriesLeft() const { return pModeInfo != nullptr && pModeInfo->HasEntriesLeft(); }
        bool IsLevelEnough(uint32_t nLevel) const { return pModeInfo != nullptr && pModeInfo->nMinLevel <= nLevel; }
        // The room cleared, the previews deleted, every choice back to its default.
        void Reset();

        // --- the room (_rooms.cpp) ---
        // The room scene from the file; false (nothing changed) when it cannot be read.
        bool LoadRoom();
        // Without a player partner false; otherwise the room, the previews and the mode table.
        bool EnterRoom();
        // A preview under the type; a type already present creates nothing.
        void AddPreview(PreviewMap& kMap, uint32_t nPelkoType);
        // The own partner's preview becomes the shown one, turned to the room.
        void ShowOwnPartner();

    private:
        bool StepMode(uint32_t nCandidate);
    };

    struct sRewardLine
    {
        uint32_t nItemID = 0;
        uint32_t nCount = 0;
        std::wstring strItemName;
    };

    // Battle end and result, and the result room.
    struct sResultScene
    {
        NiPoint3 kBoxPos{0.0f, 0.0f, 0.0f};
        float fBoxSize = 0.0f;
        CsNodeObj kRoom;
        CsC_AvObject* pPartner = nullptr; // local-only copies
        CsC_PartObject* pTamer = nullptr;
        uint8_t nWinTeam = 0; // 0 a draw
        uint8_t nOwnTeam = 0;
        std::vector<sRewardLine> kRewards;
        bool bHasResult = false;
        int32_t nPointsChange = 0;

        // The room with the copies of the player's tamer (posing its win or loss) and partner (_rooms.cpp).
        void Build();
        // Everything cleared and the copies deleted; the box position stays.
        void Reset();
    };

    CBattleSystemContents();           // subscribes to 318-333
    ~CBattleSystemContents() override; // the party adapter and the subscriptions go

    // --- IUIContentBase ---
    int GetContentsID() const override { return kContentsID; }
    bool Initialize() override { return true; }
    void Uninitialize() override;
    bool ConnectContents(ContentsSystem* pRegistry) override; // binds the party adapter to content 31
    void Update(float) override {}
    void OnRouterEvent(const int&) override {}
    void OnGameShow() override {}
    void OnGameHide() override {}
    void OnGameEnter() override;
    void OnGameLeave() override;
    void OnGameCovered(const int& nFlowID) override;

    // --- IBattleSystemQuery ---
    bool IsBattlePlaying() const override; // the play mode is 2
    sBATTLE_SETUP GetBattleSetup() const override;
    bool IsRegistered() const override { return m_kMatch.bRegistered; }

    void Reset();

    // --- the windows' operations ---
    uint32_t GetTicketCount() const { return static_cast<uint32_t>(m_nTickets); }
    uint64_t GetTickets64() const { return m_nTickets; }
    uint32_t GetMatchType() const { return m_kMatch.nType; }
    uint32_t GetMatchMode() const { return m_kMatch.nMode; }
    uint32_t GetMatchID() const { return m_kMatch.nMatchID; }
    uint8_t GetOwnTeam() const { return m_kMatch.nOwnTeam; }
    const TeamMap& GetMatchTeams() const { return m_kMatch.kTeams; }
    // Own team, type and mode; zeros when not registered.
    void GetMatchInfo(uint8_t& nOwnTeam, uint32_t& nType, uint32_t& nMode) const;
    // The team lists into the caller's map when registered (true); otherwise the map stays as it was.
    bool CopyMatchTeams(TeamMap& kOut) const;
    const std::map<uint8_t, sTypeRecord>& GetTypeRecords() const { return m_kTypeRecords; }
    bool IsInfoReceived() const { return m_bInfoReceived; }
    // Registered: the wait window (163) opened, or shown when hidden and hidden when shown; otherwise the
    // waiting button (162) closed.
    void ToggleWaitWindow();
    // Registered with a match: the answer 30005 {1, match id} (sent when connected) and true. Otherwise the
    // match block is reset, 162 and 163 close and the answer is false.
    bool AcceptMatch();
    // Registered: 30003 without a match, else 30005 {0, match id} (sent when connected), and true; otherwise
    // as AcceptMatch refuses.
    bool CancelMatch();
    // The start countdown ended: the doors open, the round timer opens, BN_ROUND_START.
    void StartRound();
    // With a result: the result room, flow 14 pushed over the game (or in place of another top flow) and
    // the player's characters stopped. Nothing before a result has arrived.
    void EnterResult();
    // Flow 14 popped; the saved match, team and round times cleared.
    void LeaveResult();
    // 0 a draw, 1 won, -1 lost.
    int GetBattleOutcome() const;
    const std::vector<sRewardLine>& GetRewardLines() const { return m_kResult.kRewards; }
    int32_t GetPointsChange() const { return m_kResult.nPointsChange; }
    bool HasResult() const { return m_kResult.bHasResult; }
    // Flow 12 popped; the player's characters stopped.
    void LeaveRegister();
    uint8_t GetSavedOwnTeam() const { return m_nSavedOwnTeam; }
    uint32_t GetSavedMatchID() const { return m_nSavedMatchID; }

    // --- the registration screen (_regist.cpp) ---
    void GetBattleTypes(std::list<uint32_t>& kTypes) const;
    void SetBattleType(uint32_t nType);
    uint32_t GetBattleType() const { return m_kRegist.nType; }
    uint32_t GetBattleMode() const { return m_kRegist.nMode; }
    uint32_t GetRegistStep() const { return m_kRegist.nStep; }
    uint32_t GetNpcID() const { return m_kRegist.nNpcID; }
    uint32_t GetSelectedMapID() const { return m_kRegist.nMapID; }
    const sModeInfo* GetModeInfo() const { return m_kRegist.pModeInfo; }
    const ModeTable& GetModeTable() const { return m_kRegist.kModeTable; }
    const PreviewMap& GetEnterablePreviews() const { return m_kRegist.kEnterable; }
    const PreviewMap& GetOwnPartnerPreviews() const { return m_kRegist.kOwnPartner; }
    CsC_AvObject* GetShownPreview() const { return m_kRegist.pShown; }
    // Step 0 -> 1 with the selected type's first mode (BN_STEP_CHANGED 1); step 1 -> 0 with type and mode 1
    // and nothing selected (BN_STEP_CHANGED 0); Cancel leaves the screen at step 0 and goes back at step 1.
    void NextStep();
    void PrevStep();
    void CancelStep();
    // The neighbouring mode of the selected type, never skipping one (BN_MODE_CHANGED when it changed).
    void PrevMode();
    void NextMode();
    // The player's partner: its level (0 without a stat block), creature type (0 without a partner) and
    // the battle name of that type; whether the current mode takes it and its type is enterable.
    uint32_t GetPartnerLevel() const;
    uint32_t GetPartnerTypeId() const;
    std::wstring GetPartnerName() const;
    bool IsPartnerLevelEnough() const;
    bool IsPartnerEnterable() const;
    bool CanPartnerEnter() const;
    // The eight checks in order; the first that fails shows its message.
    bool CheckRegister() const;
    // Refused silently with two or more message boxes open; otherwise checked and sent.
    bool RequestRegister();
    // 30002 {type, mode, NPC id, map id}; false (nothing sent) without a game connection.
    bool SendRegister();

    // --- the rooms (_rooms.cpp) ---
    // The camera lent to the room (distance 300 or 0), its range saved; RestoreCamera gives the world view
    // back once, only when a range was saved.
    void SetRegistCamera();
    void SetResultCamera();
    void RestoreCamera();
    // The screens' frames: the room node, then its characters.
    void RenderRegistRoom();
    void UpdateRegistRoom(float fElapsed);
    void RenderResultRoom();
    void UpdateResultRoom(float fElapsed);
    void UpdateResultRoomNode(float fTime);
    void UpdateRegistRoomNode(float fTime);
    // The camera restored, then the room cleared with its characters deleted.
    void CloseRegistRoom();
    void CloseResultRoom();
    const sResultScene& GetResultScene() const { return m_kResult; }
    const NiPoint3& GetRegistBoxPos() const { return m_kRegist.kBoxPos; }
    float GetRegistBoxSize() const { return m_kRegist.fBoxSize; }
    float GetSavedMinDistance() const { return m_fSavedMinDistance; }
    float GetSavedMaxDistance() const { return m_fSavedMaxDistance; }

private:
    // --- the event handlers (_events.cpp) ---
    void OnRegistNpc(void* pPayload);
    void OnBattleInfo(void* pPayload);
    void OnRegistResult(void* pPayload);
    void OnRegistCancelResult(void* pPayload);
    void OnMatchFound(void* pPayload);
    void OnMatchAnswerResult(void* pPayload);
    void OnMemberAnswer(void* pPayload);
    void OnMatchCancelled(void* pPayload);
    void OnBattleStart(void* pPayload);
    void OnRoundStart(void* pPayload);
    void OnBattleEnd(void* pPayload);
    void OnBattleResult(void* pPayload);
    void OnIsRegistered(void* pPayload);
    void OnIsMyTeam(void* pPayload);
    void OnIsPlaying(void* pPayload);
    void OnTicketAdd(void* pPayload);

    void NotifyEmpty(int nNotifyID);
    void NotifyWith(int nNotifyID, ContentsStream& kStream);
    void NotifyFloat(int nNotifyID, float fValue);
    void SetRoomCamera(float fDistance);
    // The creature type's XL portrait (creature -> model -> model table); empty without a model table.
    static std::string GetPelkoPortrait(uint32_t nPelkoType);
    // The creature type of a partner object; 0 for null or an object that is not a partner.
    static uint32_t PartnerTypeOf(const CsC_AvObject* pPartner);
    void ClearSavedBattle();

    sRegistScene m_kRegist;
    sMatchInfo m_kMatch;
    uint32_t m_nServerTime = 0;
    uint32_t m_nRoundEndTime = 0;
    uint32_t m_nRoundLength = 0;
    uint8_t m_nSavedOwnTeam = 0;
    uint32_t m_nSavedMatchID = 0;
    sResultScene m_kResult;
    std::map<uint8_t, sTypeRecord> m_kTypeRecords;
    uint64_t m_nTickets = 0;
    bool m_bInfoReceived = false;
    float m_fSavedMinDistance = 0.0f;
    float m_fSavedMaxDistance = 0.0f;
    std::unique_ptr<AdaptPartySystem> m_pParty;
};

// The creature type's name in the tactics table's explanations; empty without the table or the entry.
std::wstring GetBattlePelkoName(uint32_t nPelkoType);
