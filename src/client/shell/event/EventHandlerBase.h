#pragma once
// A registered call of a member function: what the game-event bus (GameEventMng) and the UI event
// tables (UI::UIEventMng) keep per subscription. The table that holds a handler owns it.

class EventHandlerBase
{
public:
    virtual ~EventHandlerBase() = default;

    // Calls the member on the owner with the payload; nothing when the owner is null.
    virtual void Invoke(void* pPayload) = 0;
    // The object the handler calls, as the subscriber registered it (compared by address).
    virtual const void* GetOwner() const = 0;

protected:
    EventHandlerBase() = default;
    EventHandlerBase(const EventHandlerBase&) = delete;
    EventHandlerBase& operator=(const EventHandlerBase&) = delete;
};
