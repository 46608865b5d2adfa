#pragma once
// The receiving side of a connection as the protocol layer sees it. It has no operations of its own:
// a cClient is one, and what it receives reaches the protocol client through cClient::OnExecute.

class iReceiver
{
public:
    virtual ~iReceiver() = default;
};
