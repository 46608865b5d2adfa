#pragma once
// The player's requests that wait for the game server: one slot per request kind (46). Code that
// starts such an action registers it (AddWait); while it is pending a second one of the same kind is
// refused silently, so the action cannot be repeated before the server answered. Registering performs
// the kind's sending step (a game packet, or a game event for the kinds the contents answer); the
// protocol handler of the answer calls RecvServer, which applies the kind's local effect and ends the
// wait. A member of CDataMng; main thread only.
//
// Request values come as up to four pointers A-D after the key; for most kinds they point to 32-bit
// ints, for kinds 17, 27 and 28 A points to a wide text. A kind outside 0-45 is ignored with a log line.

#include "client/network/port/IPlayerData.h"
#include "client/table/cItemData.h"
#include "client/ui/cPtrArray.h"

#include <cstdint>
#include <map>
#include <string>

class cData_ServerSync
{
public:
    static constexpr int32_t kKindCount = 46;

    // The kinds other code names.
    enum eKIND : int32_t {
        EVOL_SLOT_OPEN = 0,    // an item opens a partner evolution slot
        EVOL_SLOT_SECOND = 1,  // the same by the second method
        ELEMENT_SCAN = 2,
        CARE_SLOTS = 3,
        CASH_STORAGE = 4,
        QUEST_ITEM = 8,
        REWARD_NPC = 10,       // the reward box's NPC animation
        REWARD_ITEM = 11,      // the reward box's item record
        REWARD_BOX = 12,       // finished by the frame step once 10 and 11 are answered
        REWARD_POPUP = 13,
        GIFT_LIST = 16,
        GUILD_CREATE = 18,
        EVOLUTION = 29,
        EVOLUTION_RUNNING = 30,
        PARTNER_CHANGE = 31,
        PARTNER_CHANGE_RUNNING = 32,
        FUSION_EVOLUTION = 33,
        PARTNER_SKILL = 34,
        PARTNER_DELETE = 35,   // a stored partner's deletion (one at a time)
        RIDE_ON = 36,
        RIDE_OFF = 37,
        ITEM_REWARD = 39,
        UNSEAL = 42,
        RESEAL = 43,
    };

    // Messages of the refusals.
    static constexpr int kMsgTooFar = 13005;       // the partner is too far from the tamer to evolve
    static constexpr int kMsgTradeOpen = 30028;    // refused while the trade window is shown
    static constexpr int kMsgPartnerBusy = 30058;
    static constexpr int kMsgNoGuildItem = 30149;
    static constexpr int kMsgChangeRefused = 40014;
    // How far (horizontally, world units) the partner may stand from the tamer for an evolution.
    static constexpr float kEvolutionRange = 2600.0f;

    // The answer record of a partner change; further data follow it.
#pragma pack(push, 1)
    struct sPARTNER_CHANGE
    {
        uint16_t nID;          // the partner's object id
        uint8_t nStagePlusOne; // the stage number plus 1
        uint32_t nModelID;
        int8_t nValue;
        uint16_t nDuration;    // units of 0.0001 s
    };
#pragma pack(pop)
    static_assert(sizeof(sPARTNER_CHANGE) == 10);

    // Event 143's payload (the gift list): 0, then the records by index.
    struct sGIFT_LIST
    {
        int32_t nZero = 0;
        std::map<int32_t, cItemData> kRecords;
    };
    // Event 134's payload (an add to the friend or block list, kinds 27 and 28): 1 a friend, 0 a
    // blocked name; the name.
    struct sFRIEND_ADD
    {
        int32_t nFriend = 0;
        std::wstring strName;
    };
    // Event 250's payload (a guild founding answered): the answer's first byte and the inventory index
    // of the founding item (INT_MAX without one).
    struct sGUILD_FOUNDED
    {
        int32_t nResult;
        int32_t nInvenIndex;
    };

    cData_ServerSync();

    cData_ServerSync(const cData_ServerSync&) = delete;
    cData_ServerSync& operator=(const cData_ServerSync&) = delete;

    // --- requests (cData_ServerSync.cpp) ---
    // Registers one request after the kind's rule (partner busy, the evolution distance, one at a time
    // for all kinds but 9, 38 and 40), then sends it (SendRequest) or, without a game connection,
    // simulates it (SimulateRequest).
    void AddWait(int32_t nKind, int32_t nKey, void* pA = nullptr, void* pB = nullptr, void* pC = nullptr,
                 void* pD = nullptr);
    // Counts the request as pending with its key, then runs the kind's sending step; a step that fails
    // undoes both.
    void SendRequest(int32_t nKind, int32_t nKey, void* pA = nullptr, void* pB = nullptr, void* pC = nullptr,
                     void* pD = nullptr);
    // The same bookkeeping without a connection; the kinds the client can finish alone finish at once.
    void SimulateRequest(int32_t nKind, int32_t nKey, void* pA = nullptr, void* pB = nullptr, void* pC = nullptr,
                         void* pD = nullptr);
    // Nothing when the kind is not pending; otherwise the kind's answer step, then the count goes down by
    // one and the first entry of the key goes. Answers 0.
    int32_t RecvServer(int32_t nKind, int32_t nKey, const void* pAnswer = nullptr, const void* pP = nullptr,
                       const void* pQ = nullptr);
    // RecvServer of a partner change (kind 31 or 33) as the protocol hands it over: the answer record
    // followed by the partner's name as its further data.
    int32_t RecvPartnerChange(int32_t nKind, const net::IPlayerData::sPartnerChange& kAnswer);
    bool IsPending(int32_t nKind) const;
    // Whether a new request of the kind with the key may go out: nothing of the kind pending, or the key
    // among the kind's pending keys (a kind outside 0-45 answers true: it has nothing pending).
    bool IsRequestFree(int32_t nKind, int32_t nKey) const;
    int32_t GetPendingCount(int32_t nKind) const;
    // A partner skill request (kinds 29 to 32) waits.
    bool IsSkillPending() const;
    // Every count and every key list to 0; the key buffers stay.
    void ResetAll();
    // The frame step: finishes the reward box (kind 12) once kinds 10 and 11 are answered.
    void Update();

    // The values the kind kept from its request.
    int32_t GetValueA(int32_t nKind) const;
    int32_t GetValueB(int32_t nKind) const;
    const UI::cGrowArray<int32_t>* GetKeys(int32_t nKind) const;

private:
    struct sSLOT
    {
        UI::cGrowArray<int32_t> kKeys{UI::cGrowArray<int32_t>::GROW_DOUBLE, 0};
        int32_t nPending = 0;
        int32_t nValueA = 0;
        int32_t nValueB = 0;
    };

    static bool IsKind(int32_t nKind);
    sSLOT* FindSlot(int32_t nKind, const char* szFunction);
    void Count(int32_t nKind, int32_t nKey);
    // One count less and the first entry of the key gone: an answer's end, or the undo of a sending step
    // that failed.
    void Uncount(int32_t nKind, int32_t nKey);

    // --- sending steps (cData_ServerSync_send.cpp) ---
    void RunSendStep(int32_t nKind, int32_t nKey, void* pA, void* pB, void* pC, void* pD);
    void SendGuildCreate(int32_t nKey, void* pA);
    void SendEvolution(int32_t nKey, void* pA, void* pB);
    void SendPartnerChange(int32_t nKey, void* pA);
    void SendFusionEvolution(int32_t nKey);
    bool RefuseWhileTrading(int32_t nKind, int32_t nKey);

    // --- answer steps (cData_ServerSync_answer.cpp) ---
    void RunAnswerStep(int32_t nKind, const void* pAnswer, const void* pP, const void* pQ);
    void AnswerEvolution(const void* pAnswer);

    // --- the evolution slot answers (cData_ServerSync_evolution.cpp) ---
    void AnswerEvolutionSlot(int32_t nKind, int32_t nSlot);

    // --- the partner change answers (cData_ServerSync_partner.cpp); false: the request stays ---
    bool AnswerPartnerChange(int32_t nKind, const void* pAnswer);

    sSLOT m_aSlot[kKindCount];
};

// The partner is within the evolution range of the tamer (always in play mode 2); otherwise message
// 13005 and false.
bool CheckEvolutionDistance();
