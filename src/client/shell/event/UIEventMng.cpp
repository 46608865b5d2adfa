/*
 * Looks up the one handler stored for an event id and invokes it, ignoring ids without an entry.
 */
#include "client/shell/event/UIEventMng.h"

namespace UI {

UIEventMng::~UIEventMng()
{
    DeleteAll();
}

void UIEventMng::FireUIEvent(int nEventID, void* pArgument)
{
    const auto it = m_kHandlers.find(nEventID);
    if (it != m_kHandlers.end())
        it->second->Invoke(pArgument);
}

void UIEventMng::DeleteAll()
{
    m_kHandlers.clear();
}

} // namespace UI
