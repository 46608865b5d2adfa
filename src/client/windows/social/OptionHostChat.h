#pragma once
// The option manager's question to the chat (IOptionHost): the chat's channel filters, which the option
// file keeps when the in-game flow ends. Installed at start-up by the windows library's install file.
// Main thread only.

#include "client/shell/option/IOptionHost.h"

class OptionHostChat : public IOptionHost
{
public:
    // The chat content's filter nChannel (0 normal .. 5 megaphone); false for another content or channel.
    bool GetChatChannelFilter(IUIContentBase* pChatContents, int nChannel, bool& bOn) override;
};

// The one instance the windows library installs (WindowsInstall.cpp).
OptionHostChat& GetOptionHostChat();
