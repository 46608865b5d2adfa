#pragma once
// cClient::cReceiver: the one thread that reads the socket and feeds the decryptor (cipher on) or the
// frame assembler. When the stream ends or breaks, it disconnects the client, drops the frames not yet
// dispatched and clears the running flags; cClient::Update then reports the end.

#include "net/client/cClient.h"
#include "net/cThread.h"

#include <cstdint>

class cClient::cReceiver : public cThread
{
public:
    static constexpr uint32_t PollMs = 100; // how soon a local disconnect ends a quiet receive

    explicit cReceiver(cClient* pClient);
    ~cReceiver() override;

protected:
    void OnExecute() override;

private:
    cClient* m_pClient;
};
