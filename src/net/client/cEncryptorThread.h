#pragma once
// cClient::cEncryptor: the encryptor of the frame cipher (net/client/cEncryptor.h) with its thread. Any
// sending thread queues frames with push (enciphered once the session has started); the thread takes
// whole frames out of the ring and writes them to the socket in queue order.

#include "net/client/cClient.h"
#include "net/client/cEncryptor.h"
#include "net/cThread.h"

#include <cstdint>
#include <memory>

class cClient::cEncryptor : public cThread, public ::cEncryptor
{
public:
    explicit cEncryptor(cClient* pClient);
    ~cEncryptor() override;

    bool PrepareCipherThread();                  // ring, key index 0; the thread is started by SetupCipher
    void SetParam(uintptr_t uSessionKey) override; // the pending session key of the new-session frame

protected:
    void OnExecute() override;

private:
    cClient* m_pClient;
    std::unique_ptr<uint8_t[]> m_pFrame;         // one frame on its way to the socket
};
