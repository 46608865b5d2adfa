// The game server's side of the mail and the megaphone: a letter of the demo post when asked ("mail"); the
// client's request for the mail that follows its OK on the letter and a shout are logged (the demo post
// keeps no more mail, and nobody else is there to hear a shout); the shout spends its megaphone.
#include "DemoServerStack.h"
#include "FieldLine.h"

#include "client/network/GameProtocol.h"

namespace demo {

DemoServerStack::Outgoing DemoServerStack::MailOut(const std::string& text) const
{
    return {{protocol::TypeMailNotice, MailNotice(kMailSender, kMailTime, text).Data()},
            "75 MailNotice sender=" + Quoted(kMailSender) + " time=" + std::to_string(kMailTime) +
                " text=" + Quoted(text)};
}

void DemoServerStack::OnMailRequest(const test::PeerFrame& frame)
{
    FieldLine in(frame, Head(KIND_GAME, frame.connection, DemoLog::kReceived) + "76 MailRequest");
    in.Complete();
    m_log.Write(in.Line());
}

void DemoServerStack::OnShout(const test::PeerFrame& frame)
{
    FieldLine in(frame, Head(KIND_GAME, frame.connection, DemoLog::kReceived) + "1074 Shout");
    in.Text("text");
    const uint32_t position = in.U32("position");
    const bool complete = in.Complete();
    // The shout spends one megaphone of the slot it names, as the client does on its side.
    DemoCharacter* character = PlayingCharacter();
    if (complete && character != nullptr && position < kBagSlots && character->bag[position].itemID == kShoutItemID) {
        if (--character->bag[position].count == 0)
            character->bag[position] = {};
    } else {
        in.Note("(no megaphone there: nothing spent)");
    }
    m_log.Write(in.Line());
}

} // namespace demo
