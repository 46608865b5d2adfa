#pragma once
// What the option manager asks of the chat content, which lives above the shell: the content's owner
// installs an implementation (SetOptionHost); tests install the fake. By default there is no reader, so
// Save writes the channel flags the option holds. Main thread only.

class IUIContentBase;

class IOptionHost
{
public:
    virtual ~IOptionHost() = default;

    // Reads channel nChannel (CFileUIContents::eCHANNEL) of the chat content's filter into bOn; false when
    // there is no reader (the default), and bOn is left alone.
    virtual bool GetChatChannelFilter(IUIContentBase* pChatContents, int nChannel, bool& bOn);
};

// The installed implementation, or the default one when none is installed.
IOptionHost& GetOptionHost();
// Installs an implementation (null restores the default one) and returns the one it replaces (or null).
IOptionHost* SetOptionHost(IOptionHost* pHooks);
