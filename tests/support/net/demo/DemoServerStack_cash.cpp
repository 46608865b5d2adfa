// The game server's side of the cash shop: the player's cash when the shop asks for it, and the cash
// storage's records when the storage window opens.
#include "DemoServerStack.h"
#include "FieldLine.h"

#include "client/network/GameProtocol.h"

namespace demo {

void DemoServerStack::OnCashBalance(const test::PeerFrame& frame)
{
    FieldLine in(frame, Head(KIND_GAME, frame.connection, DemoLog::kReceived) + "3404 CashBalance");
    const bool complete = in.Complete();
    m_log.Write(in.Line());
    if (!complete)
        return;
    Send(KIND_GAME, frame.connection,
         {{{protocol::TypeCashshop3404, CashBalance(kCashBonus, kCashReal).Data()},
           "3404 CashBalance result=0 bonus=" + std::to_string(kCashBonus) + " real=" + std::to_string(kCashReal)}});
}

void DemoServerStack::OnCashStorage(const test::PeerFrame& frame)
{
    FieldLine in(frame, Head(KIND_GAME, frame.connection, DemoLog::kReceived) + "3930 CashStorage");
    const bool complete = in.Complete();
    m_log.Write(in.Line());
    if (!complete)
        return;
    const std::vector<BagSlot> stored{{kCashStoredItemID, static_cast<uint16_t>(kCashStoredCount)}};
    Send(KIND_GAME, frame.connection,
         {{{protocol::TypeCashStorageOpen, CashStorage(stored).Data()},
           "3930 CashStorage count=1 " + std::to_string(kCashStoredItemID) + "x" + std::to_string(kCashStoredCount)}});
}

} // namespace demo
