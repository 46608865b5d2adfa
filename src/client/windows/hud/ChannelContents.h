#pragma once
// The channel model (content 18): the channel the player is on, the channel of the last change request
// and the 32 channel states the server sent (255: not offered; every state 255 after each reset). It
// answers the channel game events 114-121: the list arrived, the current channel, a change confirmed
// (1050) or ordered by an operator (9951), the query record of event 118, a channel chosen in the
// pop-up list (the question 10017), the operator's listing and a failed change. The channel bar
// (cChannel, type 96) observes it. One instance, made by the contents registry.

#include "client/network/port/WindowTypes.h"
#include "client/shell/contents/IUIContentSubject.h"
#include "client/shell/contents/eContentsID.h"

#include <cstdint>

struct sSTATE_QUERY;

class ChannelContents : public IUIContentSubject<ChannelContents>
{
public:
    static constexpr int kContentsID = CONTENTS_CHANNEL;
    static constexpr int kChannelCount = 32;
    static constexpr uint8_t kNotOffered = 255;

    // The game events it answers.
    enum eEVENT : int {
        EVENT_LIST = 114,            // sCHANNEL_STATES (network): the 1713 answer
        EVENT_CURRENT = 115,         // uint32_t: the channel of the game-data init
        EVENT_CHANGE_CONFIRMED = 116, // int32_t: box 10017 confirmed
        EVENT_OPERATOR_CHANGE = 117, // int32_t: the operator's channel command
        EVENT_QUERY = 118,           // sSTATE_QUERY to fill
        EVENT_CHOSEN = 119,          // int32_t: chosen in the pop-up list
        EVENT_OPERATOR_LIST = 120,   // none
        EVENT_CHANGE_FAILED = 121,   // none: the move failed while a change was pending
    };
    // The notifications its windows observe.
    enum eNOTIFY : int { NOTIFY_LIST_ARRIVED = 0, NOTIFY_CHANNEL_CHANGED = 1 };
    // The router notification of a change that starts (stream: the channel).
    static constexpr int kRouterChangeStart = 8;

    static constexpr int kMsgInBattle = 16002;
    static constexpr int kMsgConfirmChange = 10017;
    static constexpr int kMsgTrading = 30028;
    static constexpr int kMsgPersonStore = 30357;
    static constexpr int kSystemLineCode = 3334;

    ChannelContents();           // subscribes to events 114-121
    ~ChannelContents() override; // removes its subscriptions

    // --- IUIContentBase ---
    int GetContentsID() const override { return kContentsID; }
    bool Initialize() override { return true; }
    void Uninitialize() override; // shutdown: states reset, the bar closed
    bool ConnectContents(ContentsSystem*) override { return true; }
    void Update(float) override {}
    void OnRouterEvent(const int&) override {}
    void OnGameShow() override {}
    void OnGameHide() override {}
    void OnGameEnter() override;                      // states reset, the list asked for
    void OnGameLeave() override;                      // states reset, the bar closed
    void OnGameCovered(const int& nFlowID) override;  // states reset, the bar closed
    void OnGameUncovered(const int& nFlowID) override; // the list asked for again

    // The refusals of a change (no game client or window manager, a negative channel, a map move
    // waiting, trade window 77 or personal store 56 shown; a channel above 31 lists the channels);
    // otherwise the change-pending flag, the requested channel and router notification 8: true.
    bool BeginChannelChange(int nChannel);
    // The system lines of every offered channel, then the line of the current one.
    void ListChannels() const;
    // Packet 1713 when the game client exists.
    static void RequestList();
    void FillQuery(sSTATE_QUERY& kQuery) const;

    int GetCurrentChannel() const { return m_nCurrent; }
    int GetRequestedChannel() const { return m_nRequested; }
    uint8_t GetState(int nChannel) const { return m_aState[nChannel]; }

private:
    void OnList(void* pPayload);
    void OnCurrent(void* pPayload);
    void OnChangeConfirmed(void* pPayload);
    void OnOperatorChange(void* pPayload);
    void OnQuery(void* pPayload);
    void OnChosen(void* pPayload);
    void OnOperatorList(void* pPayload);
    void OnChangeFailed(void* pPayload);

    void ResetStates();
    void ResetAndCloseBar();

    int m_nCurrent = 0;
    int m_nRequested = 0;
    uint8_t m_aState[kChannelCount];
};
