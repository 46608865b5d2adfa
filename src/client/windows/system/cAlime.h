#pragma once
// The alarm popups: short notices (a new mail, a premium PC-room connection, an event item handed out) in
// a small framed box that rises from below the bottom edge at the right side of the screen at 18 pixels a
// second, turns once it is more than 120 pixels above the bottom edge and sinks out again. Alarms queue up
// and are shown one after another; the next starts in the frame after one has left.
//
// The window manager owns the one instance (g_pAlime, its alarm part: made with the manager, drawn every
// frame, deleted at teardown); the mail model and the map-entry step add alarms. The alarms move only
// when Render runs (the frame time of the shell's frame clock), so a frame that does not draw the
// interface pauses them. Main thread only.

#include "client/ui/IInterfaceHost.h"
#include "client/ui/cPopUp.h"
#include "client/ui/cSprite.h"
#include "client/ui/cStringList.h"
#include "engine/system/NiMemObject.h"

#include <cstdint>
#include <memory>
#include <vector>

class cString;
struct sINTERFACE_PART_HANDLERS;

class cAlime : public NiMemObject
{
public:
    // RegisterWindow's role: the window manager's part (handlers in SystemWindows.cpp).
    static constexpr int kInterfacePart = UI::PART_ALARM;
    static sINTERFACE_PART_HANDLERS PartHandlers();
    enum eKIND : int { ALARM_MAIL = 1, ALARM_PC_ROOM = 2, ALARM_EVENT_ITEM = 3 };
    static constexpr int kMinWidth = 20;
    static constexpr int kHeight = 38;
    static constexpr float kSpeed = 18.0f;  // pixels a second
    static constexpr int kTurnHeight = 120; // above the bottom edge

    struct sALIME
    {
        uint8_t bStarted = 0;
        uint8_t bSinking = 0;
        float x = 0.0f;
        float y = 0.0f;
        int nWidth = 0;
        int nHeight = 0;
        cString* pLine = nullptr;  // owned until the alarm starts, then the text list's
    };

    cAlime() = default;
    virtual ~cAlime();  // Delete
    cAlime(const cAlime&) = delete;
    cAlime& operator=(const cAlime&) = delete;

    // The frame and the two icons.
    void Init();
    // Queues an alarm of the kind (1 mail, 2 PC room, 3 event item) in a box of the width (at least 20);
    // other kinds add nothing.
    void AddAlarm(int nWidth, int nKind);
    // Moves the front alarm by the frame time and draws it; nothing with an empty queue.
    void Render();
    void ResetDevice();
    // Frees the frame, the icons, the shown line and every queued alarm's line.
    void Delete();
    // Drops the oldest alarm (the player has seen what it announced); an emptied queue starts again at
    // the ring's first record. Nothing with an empty queue.
    void RemoveOldest();

    // --- the queue, front first ---
    int GetCount() const { return m_nCount; }
    int GetHead() const { return m_nHead; }         // the front's record in the ring
    int GetCapacity() const { return static_cast<int>(m_kRing.size()); }
    const sALIME* GetFront() const { return m_nCount > 0 ? &m_kRing[m_nHead] : nullptr; }
    const sALIME* GetAt(int n) const;  // null out of range
    const cStringList& GetTextList() const { return m_kText; }
    cPopUp* GetFrame() const { return m_pFrame.get(); }
    // Where the last Render drew the box (after truncation and the right-edge rule).
    int GetDrawnX() const { return m_nDrawnX; }
    int GetDrawnY() const { return m_nDrawnY; }

private:
    void Push(const sALIME& kAlarm);
    void PopFront();

    std::unique_ptr<cPopUp> m_pFrame;
    cStringList m_kText;
    std::unique_ptr<cSprite> m_pMailIcon;
    std::unique_ptr<cSprite> m_pPcRoomIcon;
    // A ring: records that leave stay in the storage and are reused by later alarms.
    std::vector<sALIME> m_kRing;
    int m_nHead = 0;
    int m_nCount = 0;
    int m_nDrawnX = 0;
    int m_nDrawnY = 0;
};

// The window manager's alarm popups; null outside the manager's life.
extern cAlime* g_pAlime;
