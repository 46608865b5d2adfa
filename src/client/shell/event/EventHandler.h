#pragma once
// A game-event handler: a member function of the subscribing class T that takes the event's payload.

#include "client/shell/event/EventHandlerBase.h"

template <class T> class EventHandler : public EventHandlerBase
{
public:
    using Member = void (T::*)(void* pPayload);

    EventHandler(T* pOwner, Member pfnMember) : m_pOwner(pOwner), m_pfnMember(pfnMember) {}

    void Invoke(void* pPayload) override
    {
        if (m_pOwner != nullptr)
            (m_pOwner->*m_pfnMember)(pPayload);
    }
    const void* GetOwner() const override { return m_pOwner; }

    bool IsSame(const T* pOwner, Member pfnMember) const { return m_pOwner == pOwner && m_pfnMember == pfnMember; }

private:
    T* m_pOwner;
    Member m_pfnMember;
};
