#pragma once
// A window (or part of one) that shows content T: registered on the content's router for the
// notification ids it draws, it is told by number with a payload stream. A window removes itself from
// its content (TEventRouter::RemoveObserver) in its own destructor.

#include "client/shell/event/ContentsStream.h"

template <class T> class IUIContentObserver
{
public:
    virtual ~IUIContentObserver() = default;
    virtual void Notify(const int& nNotifyID, ContentsStream& kStream) = 0;

protected:
    IUIContentObserver() = default;
};
