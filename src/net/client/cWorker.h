#pragma once
// cClient::cWorker: threads that dispatch the client's queued frames themselves, for a client run with a
// worker count above 0. The game runs its clients with none: all dispatch happens in cClient::Update.
// When the last worker thread leaves, it reports the end of the connection (OnDisconnected).

#include "net/client/cClient.h"
#include "net/cThread.h"


class cClient::cWorker : public cThread
{
public:
    static constexpr int CappedThreadCount = 32; // what a request above MaxThreads gets

    explicit cWorker(cClient* pClient);
    ~cWorker() override;

    // A negative count starts nothing; above MaxThreads starts CappedThreadCount; else cThread::run.
    bool Run(int iThreadCount);

protected:
    void OnExecute() override;
    void OnLastThreadExit() override;            // reports the end of the connection

private:
    cClient* m_pClient;
};
