#pragma once
// cClient::cDecryptor: the decryptor of the frame cipher (net/client/cDecryptor.h) with its thread. The
// receiver queues raw bytes with push; the thread deciphers whole frames into the frame assembler. A
// broken stream (CRC, length, full ring) disconnects the client at once instead of leaving it silent.

#include "net/client/cClient.h"
#include "net/client/cDecryptor.h"
#include "net/cThread.h"

#include <cstdint>

class cPacker;

class cClient::cDecryptor : public cThread, public ::cDecryptor
{
public:
    explicit cDecryptor(cClient* pClient);
    ~cDecryptor() override;

    bool PrepareCipherThread(cPacker* pPacker);  // ring, key index 0, next frame plain
    void SetParam(uintptr_t uSessionKey) override; // the pending session key of the new-session frame

protected:
    void OnExecute() override;

private:
    cClient* m_pClient;
};
