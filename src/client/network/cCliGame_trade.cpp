// Player-to-player trade (1501 to 1509, 1531, 1532): the senders the trade content calls and the
// handlers that hand each step to it as game events 106 to 113.
#include "client/network/cCliGame.h"

#include "client/network/FrameReads.h"
#include "client/network/GameEvents.h"
#include "client/network/GameProtocol.h"
#include "client/network/TradePayloads.h"
#include "client/network/port/IGameWindows.h"

#include "net/packet/cPacket.h"

#include <iterator>

namespace {

constexpr int32_t kMsgTradeRefused = 30021;

// The message code of a refused request's reason: 0, 1 and 2 have their own texts, any other reason is
// passed on as its own code.
int32_t TradeFailCode(int32_t nReason)
{
    constexpr int32_t kReasonCodes[] = {30023, 11015, 30031};
    // Both bounds are tested before the table is indexed. Reason 1 gives 11015, while 3 and -1 lie
    // outside the table and come back unchanged. Reason 0 becomes 30023, so no failure ever yields
    // code 0, which the trade start uses for success.
    if (nReason >= 0 && nReason < static_cast<int32_t>(std::size(kReasonCodes)))
        return kReasonCodes[nReason];
    return nReason;
}

void FireTrade(int nEvent, int32_t nCode, uint16_t nTamerID)
{
    // The result lives on this stack frame and is passed by address, so a receiver that needs it
    // after the event must copy it.
    net::sTRADE_RESULT kResult{nCode, nTamerID};
    net::FireGameEvent(nEvent, &kResult);
}

} // namespace

// ---------------------------------------------------------------- senders

void cCliGame::SendTrade_1501(uint16_t nTamerID)
{
    // The name dialog is removed before the request goes out, whatever the answer will be.
    net::GetGameWindows().DeleteNameDialog();
    SendValues(protocol::TypeTradeRequest, nTamerID);
}

void cCliGame::SendTrade_1502(uint16_t nTamerID) { SendValues(protocol::TypeTradeStart, nTamerID); }
void cCliGame::SendTrade_1506(uint16_t nTamerID) { SendValues(protocol::TypeTradeRefuse, nTamerID); }
void cCliGame::SendTrade_1507(uint16_t nTamerID) { SendValues(protocol::TypeTradeFail, nTamerID); }
void cCliGame::SendTrade_1508(uint16_t nPosition, uint16_t nCount) { SendValues(protocol::TypeTradeItem, nPosition, nCount); }
void cCliGame::SendTrade_1509(uint32_t nMoney) { SendValues(protocol::TypeTradeMoney, nMoney); }
void cCliGame::SendTrade_1531(uint8_t nSlot) { SendValues(protocol::TypeTradeTakeBack, nSlot); }
void cCliGame::SendTradeAccept_1503() { SendValues(protocol::TypeTradeAccept); }

void cCliGame::SendTradeLock(bool bLock)
{
    // Lock and unlock are two message types without fields: the flag picks the type and is not
    // sent itself.
    SendValues(bLock ? protocol::TypeTradeLock : protocol::TypeTradeUnlock);
}

// ---------------------------------------------------------------- handlers

void cCliGame::RecvTradeRequest_1501()
{
    uint16_t nTamerID = 0;
    // The event fires only after a complete read, so a frame that is too short raises nothing. The
    // other trade handlers that read fields keep the same rule.
    if (net::ReadFields(*GetPacket(), "cCliGame::RecvTradeRequest_1501", nTamerID))
        FireTrade(net::GE_TRADE_REQUEST, 0, nTamerID);
}

void cCliGame::RecvTradeStart_1502()
{
    uint16_t nTamerID = 0;
    // Start, refusal and failure share GE_TRADE_RESULT. Code 0 with the tamer's ID means the trade
    // starts; the other two carry a nonzero code and ID 0.
    if (net::ReadFields(*GetPacket(), "cCliGame::RecvTradeStart_1502", nTamerID))
        FireTrade(net::GE_TRADE_RESULT, 0, nTamerID);
}

void cCliGame::RecvTradeRefused_1506()
{
    // Nothing is read from the packet: the message type alone says that the trade was refused.
    FireTrade(net::GE_TRADE_RESULT, kMsgTradeRefused, 0);
}

void cCliGame::RecvTradeFail_1507()
{
    int32_t nReason = 0;
    if (net::ReadFields(*GetPacket(), "cCliGame::RecvTradeFail_1507", nReason))
        FireTrade(net::GE_TRADE_RESULT, TradeFailCode(nReason), 0);
}

void cCliGame::RecvTradeItem_1508()
{
    net::sTRADE_ITEM kItem;
    // The arguments follow the order of the fields on the wire, which need not be the order of the
    // struct's members; swapping them would fill the wrong fields.
    if (net::ReadFields(*GetPacket(), "cCliGame::RecvTradeItem_1508", kItem.nTamerID, kItem.kItem, kItem.nSlot,
                        kItem.nCount))
        net::FireGameEvent(net::GE_TRADE_ITEM, &kItem);
}

void cCliGame::RecvTradeItemRemoved_1531()
{
    net::sTRADE_REMOVED kRemoved;
    if (net::ReadFields(*GetPacket(), "cCliGame::RecvTradeItemRemoved_1531", kRemoved.nTamerID, kRemoved.nSlot))
        net::FireGameEvent(net::GE_TRADE_REMOVED, &kRemoved);
}

void cCliGame::RecvTradeMoney_1509()
{
    net::sTRADE_MONEY kMoney;
    if (net::ReadFields(*GetPacket(), "cCliGame::RecvTradeMoney_1509", kMoney.nTamerID, kMoney.nMoney))
        net::FireGameEvent(net::GE_TRADE_MONEY, &kMoney);
}

void cCliGame::RecvTradeLock_1532()
{
    net::sTRADE_LOCK kLock;
    // The frame brings only the tamer's ID. The lock state comes from the message type, because
    // 1532 and 1505 raise the same event.
    kLock.nLocked = 1;
    if (net::ReadFields(*GetPacket(), "cCliGame::RecvTradeLock_1532", kLock.nTamerID))
        net::FireGameEvent(net::GE_TRADE_LOCK, &kLock);
}

void cCliGame::RecvTradeUnlock_1505()
{
    net::sTRADE_LOCK kLock;
    if (net::ReadFields(*GetPacket(), "cCliGame::RecvTradeUnlock_1505", kLock.nTamerID))
        net::FireGameEvent(net::GE_TRADE_LOCK, &kLock);
}

void cCliGame::RecvTradeAccept_1503()
{
    uint16_t nTamerID = 0;
    if (net::ReadFields(*GetPacket(), "cCliGame::RecvTradeAccept_1503", nTamerID))
        FireTrade(net::GE_TRADE_ACCEPTED, 0, nTamerID);
}

void cCliGame::RecvTradeDone_1504()
{
    int32_t nZero = 0;
    // The message has no fields to pass on, so the event gets the address of a zero instead of a
    // null pointer.
    net::FireGameEvent(net::GE_TRADE_DONE, &nZero);
}
