#pragma once
// The one fake of ILoaderHost: installed for its lifetime (the host it replaced is put back when it goes),
// it counts what the loader's threads ask, keeps the last game object handed back and runs the test's own
// handling when set. Make it before the loader starts and let it go after the loader stopped.

#include "client/object/ILoaderHost.h"
#include "client/object/sTCUnit.h"

#include <atomic>
#include <functional>

class CsC_Object;

namespace test {

class FakeLoaderHost final : public ILoaderHost
{
public:
    FakeLoaderHost() : m_pReplaced(SetLoaderHost(this)) {}
    ~FakeLoaderHost() override { SetLoaderHost(m_pReplaced); }
    FakeLoaderHost(const FakeLoaderHost&) = delete;
    FakeLoaderHost& operator=(const FakeLoaderHost&) = delete;

    void LoadFileTables() override
    {
        ++nFileTables;
        if (fnLoadFileTables)
            fnLoadFileTables();
    }
    void ReleaseGameObject(sTCUnit* pUnit) override
    {
        pLastGameObject = pUnit->pOwner;
        if (fnReleaseGameObject)
            fnReleaseGameObject(pUnit);
        ++nGameObjects;
    }

    // --- answers ---
    std::function<void()> fnLoadFileTables;
    std::function<void(sTCUnit*)> fnReleaseGameObject;

    // --- records (written on the loader's threads) ---
    std::atomic<int> nFileTables{0};
    std::atomic<int> nGameObjects{0};
    std::atomic<CsC_Object*> pLastGameObject{nullptr};

private:
    ILoaderHost* m_pReplaced;
};

} // namespace test
