#pragma once
// The base of every concrete content T (class T : public IUIContentSubject<T>): a content and the
// router to the windows that observe it (IUIContentObserver<T>). The content's notification ids are its
// own, independent of game-event ids; it tells its windows with
// Notify (id, stream, &IUIContentObserver<T>::Notify). Destroying it forgets the observers without
// telling them.

#include "client/shell/contents/IUIContentBase.h"
#include "client/shell/contents/IUIContentObserver.h"
#include "client/shell/contents/TEventRouter.h"

template <class T> class IUIContentSubject : public IUIContentBase, public TEventRouter<int, IUIContentObserver<T>>
{
protected:
    IUIContentSubject() = default;
};
