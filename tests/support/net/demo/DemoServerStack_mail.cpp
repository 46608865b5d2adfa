// The game server's side of the mail and the megaphone: a letter of the demo post when asked ("mail"); the
// client's request for the mail that follows its OK on the letter and a shout are logged (the demo post
// keeps no more mail, and nobody else is there to hear a shout).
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
    in.U32("position");
    in.Complete();
    m_log.Write(in.Line());
}

} // namespace demo
