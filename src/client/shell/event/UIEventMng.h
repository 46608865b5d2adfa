#pragma once
// The UI event table, a base of every window and control: one handler per UI event id. A window
// registers its member functions on a control's table (AddEvent); the control reports what happened
// with FireUIEvent, which calls the member with the control and the event's argument. Each control
// lists the ids it fires and what their argument points to. Main thread only.

#include "client/shell/event/EventHandlerBase.h"

#include <map>
#include <memory>

namespace UI {

class UIEventMng
{
public:
    UIEventMng() = default;
    virtual ~UIEventMng(); // DeleteAll

    UIEventMng(const UIEventMng&) = delete;
    UIEventMng& operator=(const UIEventMng&) = delete;

    // Registers pOwner's member for the id on this table; a handler registered before for the id is
    // deleted and replaced. The member gets this table (the control) and the event's argument. Do not
    // replace the handler of an id from inside that handler.
    template <class T>
    void AddEvent(int nEventID, T* pOwner, void (T::*pfnMember)(UIEventMng* pSender, void* pArgument));

    // Calls the handler of the id with the argument; nothing when the id has none.
    void FireUIEvent(int nEventID, void* pArgument);
    // Deletes every handler.
    void DeleteAll();

    bool HasUIEvent(int nEventID) const { return m_kHandlers.count(nEventID) != 0; }

private:
    std::map<int, std::unique_ptr<EventHandlerBase>> m_kHandlers;
};

// A UI event handler: a member function of the window class T, called with the control it was
// registered on (kept when registered) and the argument of the event.
template <class T> class UIEventHandler : public EventHandlerBase
{
public:
    using Member = void (T::*)(UIEventMng* pSender, void* pArgument);

    UIEventHandler(T* pOwner, UIEventMng* pSender, Member pfnMember)
        : m_pOwner(pOwner), m_pSender(pSender), m_pfnMember(pfnMember)
    {
    }

    void Invoke(void* pArgument) override
    {
        if (m_pOwner != nullptr)
            (m_pOwner->*m_pfnMember)(m_pSender, pArgument);
    }
    const void* GetOwner() const override { return m_pOwner; }

private:
    T* m_pOwner;
    UIEventMng* m_pSender;
    Member m_pfnMember;
};

template <class T>
void UIEventMng::AddEvent(int nEventID, T* pOwner, void (T::*pfnMember)(UIEventMng* pSender, void* pArgument))
{
    m_kHandlers[nEventID] = std::make_unique<UIEventHandler<T>>(pOwner, this, pfnMember);
}

} // namespace UI
