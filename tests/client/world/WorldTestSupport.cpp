/*
 * Records and fakes are hooked into process-wide globals for the lifetime of an object: the trace
 * observer, the event bus and the contents registry. Constructors install and destructors remove,
 * so two objects of one kind must not overlap.
 */
#include "WorldTestSupport.h"

#include "client/shell/contents/ContentsSystem.h"
#include "client/shell/contents/CreateContentsObject.h"
#include "client/shell/event/GameEventMng.h"

#include "net/NetLog.h"
#include "support/client/FakeContentsFactory.h"

namespace world_test {

namespace {

// Shared by all recorders because the observer is a plain function without a context pointer;
// cleared at both ends of a recorder's life.
std::vector<std::pair<std::string, std::string>> s_kTraces;

void RecordTrace(const char* szFunction, const char* szText)
{
    s_kTraces.emplace_back(szFunction, szText);
}

IUIContentBase* MakeNoContents(int)
{
    return nullptr;
}

IUIContentBase* MakeFakeContents(int nContentsID)
{
    switch (nContentsID) {
    case 8:
        return new FakeWareHouse;
    case 39:
        return new FakePelkoArchive;
    default:
        return nullptr;
    }
}

} // namespace

TraceRecorder::TraceRecorder()
{
    s_kTraces.clear();
    SetNetTraceObserver(&RecordTrace);
}

TraceRecorder::~TraceRecorder()
{
    SetNetTraceObserver(nullptr);
    s_kTraces.clear();
}

const std::vector<std::pair<std::string, std::string>>& TraceRecorder::Traces() const
{
    return s_kTraces;
}

EventRecorder::EventRecorder(std::vector<int> kWatched)
{
    new GameEventMng;
    for (int nID : kWatched) {
        // Held by pointer so that a probe's address, which the bus keeps, survives the vector
        // growing.
        m_kProbes.push_back(std::make_unique<sPROBE>(sPROBE{nID, this}));
        g_pGameEventMng->AddEvent(nID, m_kProbes.back().get(), &sPROBE::OnEvent);
    }
}

EventRecorder::~EventRecorder()
{
    // The bus goes first; the probes are members and die after this body.
    delete g_pGameEventMng;
}

FakeContentsRegistry::FakeContentsRegistry(bool bWithFakes)
{
    // Must exist before CreateAll, which asks it for the contents.
    const test::FakeContentsFactory kFactory(bWithFakes ? &MakeFakeContents : &MakeNoContents);
    new ContentsSystem;
    g_pContentsSystem->CreateAll();
}

FakeContentsRegistry::~FakeContentsRegistry()
{
    delete g_pContentsSystem;
}

FakeWareHouse* FakeContentsRegistry::GetWareHouse() const
{
    // Null when the registry was built without fakes.
    return dynamic_cast<FakeWareHouse*>(g_pContentsSystem->GetContents(8));
}

FakePelkoArchive* FakeContentsRegistry::GetPelkoArchive() const
{
    return dynamic_cast<FakePelkoArchive*>(g_pContentsSystem->GetContents(39));
}

} // namespace world_test
