#pragma once
// The binding of a lobby window (or any window of the content/observer pattern) to its content: the
// registry's content of the id, accepted only when it really is a TContents (a checked down-cast), and the
// window registered for each notification id it draws. Null when the registry does not exist, has no
// content of the id or holds another class there; the window then stays unbound (it draws nothing and
// ignores input). Binding again registers nothing twice.

#include "client/shell/contents/ContentsSystem.h"
#include "client/shell/contents/IUIContentObserver.h"

#include <initializer_list>

template <class TContents>
TContents* BindContents(IUIContentObserver<TContents>* pWindow, std::initializer_list<int> kNotifyIDs)
{
    if (g_pContentsSystem == nullptr)
        return nullptr;
    auto* pContents = dynamic_cast<TContents*>(g_pContentsSystem->GetContents(TContents::kContentsID));
    if (pContents == nullptr)
        return nullptr;
    for (const int nNotifyID : kNotifyIDs)
        pContents->AddObserver(nNotifyID, pWindow);
    return pContents;
}
