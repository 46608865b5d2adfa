/*
 * Answers a filter query by casting the given content to the chat's class and checking the
 * channel's range.
 */
#include "client/windows/social/OptionHostChat.h"

#include "client/windows/social/ChatContents.h"

bool OptionHostChat::GetChatChannelFilter(IUIContentBase* pChatContents, int nChannel, bool& bOn)
{
    // A null content fails this cast too; bOn then stays unchanged.
    const auto* pChat = dynamic_cast<const ChatContents*>(pChatContents);
    if (pChat == nullptr || nChannel < 0 || nChannel >= ChatContents::FILTER_COUNT)
        return false;
    bOn = pChat->GetFilter(nChannel);
    return true;
}

OptionHostChat& GetOptionHostChat()
{
    static OptionHostChat s_kHost;
    return s_kHost;
}
