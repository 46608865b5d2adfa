/*
 * Owns the contents in a map ordered by id and drives them through creation, linking, broadcasts
 * and teardown. Creation stores and initializes one content at a time, so links between contents
 * wait for ConnectAll, when the whole set exists. The life-cycle calls and the frame update share
 * one walk over the map.
 */
#include "client/shell/contents/ContentsSystem.h"

#include "client/shell/contents/CreateContentsObject.h"
#include "client/shell/contents/IUIContentBase.h"
#include "client/shell/contents/eContentsID.h"

UIContentsEventRounter* g_pContentsRouter = nullptr;

namespace {

constexpr int kRouterShutdownID = 1;

} // namespace

ContentsSystem::ContentsSystem()
{
    g_pContentsRouter = &m_kRouter;
}

ContentsSystem::~ContentsSystem()
{
    DestroyAll();
    // Cleared only after DestroyAll, because contents may still take themselves off the router in
    // their destructors.
    g_pContentsRouter = nullptr;
}

// The call must not lead to DestroyAll: erasing entries would invalidate the running walk.
template <class Call> void ContentsSystem::ForEach(Call kCall)
{
    for (const auto& [nContentsID, pContents] : m_kContents)
        kCall(*pContents);
}

void ContentsSystem::CreateAll()
{
    for (int nContentsID = 0; nContentsID <= CONTENTS_LAST; ++nContentsID)
        CreateContents(nContentsID);
}

void ContentsSystem::CreateContents(int nContentsID)
{
    if (m_kContents.count(nContentsID) != 0)
        return;
    std::unique_ptr<IUIContentBase> pContents(CreateContentsObject(nContentsID));
    if (pContents == nullptr)
        return;
    IUIContentBase& kContents = *pContents;
    // Stored before Initialize, so a lookup of this id from inside it succeeds. The reference
    // stays valid because the move transfers ownership, not the object.
    m_kContents.emplace(nContentsID, std::move(pContents));
    kContents.Initialize();
}

IUIContentBase* ContentsSystem::GetContents(int nContentsID) const
{
    const auto it = m_kContents.find(nContentsID);
    return it != m_kContents.end() ? it->second.get() : nullptr;
}

// CreateContents has already run Initialize once, so a content's Initialize must stand being
// repeated.
bool ContentsSystem::InitContents(int nContentsID)
{
    IUIContentBase* const pContents = GetContents(nContentsID);
    return pContents != nullptr && pContents->Initialize();
}

void ContentsSystem::ConnectAll()
{
    ForEach([this](IUIContentBase& kContents) { kContents.ConnectContents(this); });
}

void ContentsSystem::UpdateAll(float fFrameTime)
{
    ForEach([fFrameTime](IUIContentBase& kContents) { kContents.Update(fFrameTime); });
}

void ContentsSystem::OnGameShow()
{
    ForEach([](IUIContentBase& kContents) { kContents.OnGameShow(); });
}

void ContentsSystem::OnGameHide()
{
    ForEach([](IUIContentBase& kContents) { kContents.OnGameHide(); });
}

void ContentsSystem::OnGameEnter()
{
    ForEach([](IUIContentBase& kContents) { kContents.OnGameEnter(); });
}

void ContentsSystem::OnGameLeave()
{
    ForEach([](IUIContentBase& kContents) { kContents.OnGameLeave(); });
}

void ContentsSystem::OnGameCovered(int nFlowID)
{
    ForEach([nFlowID](IUIContentBase& kContents) { kContents.OnGameCovered(nFlowID); });
}

void ContentsSystem::OnGameUncovered(int nFlowID)
{
    ForEach([nFlowID](IUIContentBase& kContents) { kContents.OnGameUncovered(nFlowID); });
}

void ContentsSystem::NotifyRouterShutdown()
{
    m_kRouter.NotifyId(kRouterShutdownID);
}

void ContentsSystem::DestroyAll()
{
    // Takes the lowest remaining id each round, so contents with higher ids can still be found
    // while earlier ones go, and one added meanwhile is destroyed too.
    while (!m_kContents.empty()) {
        const auto it = m_kContents.begin();
        it->second->Uninitialize();
        // Out of the registry before it is deleted: its destructor finds no trace of itself.
        std::unique_ptr<IUIContentBase> pContents = std::move(it->second);
        m_kContents.erase(it);
    }
}
