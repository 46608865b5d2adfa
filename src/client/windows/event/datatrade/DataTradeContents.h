#pragma once
// The data trade model (content 14): the player exchanges one kind of growth data between two of their own
// partners of the same species (size, enchant values or opened evolution slots) in the data trade centre
// (flow 11). It knows which page is open, guards the exchange while its effect plays, answers the pages'
// questions about the item cost (the creature table's "Data_Exchange" rows), checks an exchange before it
// is asked for, sends the request (3242), applies the server's result to the two partner records and
// tells its observers (the centre's scene and the exchange pages) what happened.
//
// Game events: 70 opens the selection page, 71 (the OK of box 30804) starts the exchange, 72-74 are the
// results of the three kinds. One instance, made by the contents registry; main thread only.

#include "client/network/CarePayloads.h"
#include "client/network/port/WindowTypes.h"
#include "client/shell/contents/IUIContentSubject.h"
#include "client/shell/contents/eContentsID.h"
#include "client/shell/flow/eFlowID.h"

#include <cstdint>
#include <string>

class ContentsStream;
struct sCHAR_INFO;

class DataTradeContents : public IUIContentSubject<DataTradeContents>
{
public:
    static constexpr int kContentsID = CONTENTS_DATA_TRADE;
    static constexpr int kFlowID = FLOW_DATA_TRADE_CENTER;

    // Which page is open.
    enum eTYPE : int {
        DT_TYPE_NONE = -2,   // outside the centre
        DT_TYPE_SELECT = -1, // the selection page
        DT_TYPE_SCALE = 0,
        DT_TYPE_UPGRADE = 1,
        DT_TYPE_EVOLUTION = 2,
    };
    // The page windows: the selection page and the exchange pages of types 0, 1 and 2.

    // The notifications its observers register for.
    enum eNOTIFY : int {
        DT_NOTIFY_RESET = 0,             // none
        DT_NOTIFY_EXCHANGE_START = 1,    // none
        DT_NOTIFY_LEFT_SET = 3,          // int creature id
        DT_NOTIFY_RIGHT_SET = 4,         // int creature id
        DT_NOTIFY_LEFT_CLEAR = 5,        // none
        DT_NOTIFY_RIGHT_CLEAR = 6,       // none
        DT_NOTIFY_SCALE_RESULT = 8,      // the event 72 stream
        DT_NOTIFY_SCALE_SEND = 9,        // none
        DT_NOTIFY_UPGRADE_RESULT = 10,   // the event 73 stream
        DT_NOTIFY_UPGRADE_SEND = 11,     // none
        DT_NOTIFY_EVOLUTION_RESULT = 12, // the event 74 stream
        DT_NOTIFY_EVOLUTION_SEND = 13,   // none
    };

    // The game events it answers.
    enum eEVENT : int {
        GE_DATA_TRADE_OPEN_SELECT = 70,    // the flow's start (a bool) or a page's select button (none)
        GE_DATA_TRADE_EXCHANGE_START = 71, // none
        GE_DATA_TRADE_SCALE_RESULT = net::GE_DATA_TRADE_SIZE,          // ContentsStream
        GE_DATA_TRADE_UPGRADE_RESULT = net::GE_DATA_TRADE_ENCHANT,     // ContentsStream
        GE_DATA_TRADE_EVOLUTION_RESULT = net::GE_DATA_TRADE_EVOLUTION, // ContentsStream
    };

    // The messages of the feature.
    enum eMESSAGE : int {
        MSG_EMPTY_SIDE = 30800,
        MSG_OTHER_SPECIES = 30801,
        MSG_RESERVED_PARTNER = 30802,
        MSG_SENDING = 30803,      // name, trade title
        MSG_CONFIRM = 30804,      // name, trade title; OK fires 71
        MSG_SAME_DATA = 30805,    // name, trade title
        MSG_NO_COST_ITEM = 11040, // item name
    };

    static constexpr int kTradeNpc = 90018; // the NPC the request names

    DataTradeContents();           // subscribes to 71, 70, 72, 73, 74
    ~DataTradeContents() override; // drops its subscriptions

    // --- IUIContentBase ---
    int GetContentsID() const override { return kContentsID; }
    bool Initialize() override { return true; }
    void Uninitialize() override {}
    bool ConnectContents(ContentsSystem*) override { return true; }
    void Update(float) override {}
    void OnRouterEvent(const int&) override {}
    void OnGameShow() override {}
    void OnGameHide() override {}

    // --- state ---
    int GetTradeType() const { return m_nTradeType; }
    bool IsBusy() const { return m_bBusy; }
    bool IsLeftPlatformHovered() const { return m_bLeftHovered; }
    bool IsRightPlatformHovered() const { return m_bRightHovered; }
    void SetLeftPlatformHovered(bool bHovered) { m_bLeftHovered = bHovered; }
    void SetRightPlatformHovered(bool bHovered) { m_bRightHovered = bHovered; }

    // --- the pages and the scene ---
    // A picture of the selection page: 0, 1, 2 open their exchange page; anything else leaves no page.
    void SelectTradeType(int nType);
    // The close and exit buttons and the scene's exit: the page closes and flow 11 is popped.
    void LeaveTradeCenter();
    // The scene's exchange effect has played out: the open exchange page is told to send.
    void OnExchangeEffectEnd();
    // The page base's sides changed.
    void NotifyLeftSlotSet(int nCreatureID);
    void NotifyRightSlotSet(int nCreatureID);
    void NotifyLeftSlotCleared();
    void NotifyRightSlotCleared();

    // --- the item cost (the "Data_Exchange" rows of a trade type; row i is the row of order i + 1) ---
    // The rows of the type; -1 when the table has no entry for it.
    int GetCostRowCount(int nType) const;
    // The item of row i; 0 when there is none.
    int GetCostItem(int nType, int i) const;
    // The required count of row i; -1 when the table has no entry for the type, 0 when no row has the order.
    int GetCostCount(int nType, int i) const;
    // How many units of the rows' items the inventory holds, summed over the rows.
    int GetOwnedCostItems(int nType) const;
    // Some row's own item covers that row's required count.
    bool HasEnoughCostItems(int nType) const;
    // Takes the first affordable row's units, one at a time.
    void ConsumeCostItems(int nType) const;

    // --- messages and the exchange ---
    // 30803-30805 with the name and the current type's title (nothing outside a type 0-2), 30800-30802
    // without arguments, any other code (11040) with the name alone.
    void ShowTradeMessage(int nCode, const std::wstring& kName) const;
    // The exchange button's check; true when the confirmation box was shown.
    bool RequestExchange(const sCHAR_INFO* pLeft, const sCHAR_INFO* pRight, const std::wstring& kName);
    // The page's request {int left slot, int right slot, wide name}: 30803 and packet 3242.
    void SendTradeRequest(ContentsStream& kStream);

private:
    void OnOpenSelect(void* pPayload);
    void OnExchangeStart(void* pPayload);
    void OnScaleResult(void* pPayload);
    void OnUpgradeResult(void* pPayload);
    void OnEvolutionResult(void* pPayload);

    void NotifyObservers(int nNotifyID);
    void NotifyObservers(int nNotifyID, ContentsStream& kStream);
    // Closes the window of the current trade type (nothing outside the centre).
    void ClosePageOfType() const;
    // Equal data of the type (type 0-2); nullopt-like false with bKnown false for another type.
    bool IsSameData(const sCHAR_INFO& kLeft, const sCHAR_INFO& kRight, bool& bKnown) const;

    int m_nTradeType = DT_TYPE_NONE;
    bool m_bBusy = false;
    bool m_bLeftHovered = false;
    bool m_bRightHovered = false;
};
