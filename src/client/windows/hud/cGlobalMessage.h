#pragma once
// The server-wide announcements (packet 16006) shown one after another in the upper middle of the
// screen: a list of announcements in arrival order, owned. The window manager's part (PART_GLOBAL_MESSAGE)
// makes the one instance, g_pGlobalMessage, updates and draws it every frame and deletes it. Only the
// oldest unfinished announcement advances; the next starts when its background is done.

#include "client/ui/IInterfaceHost.h"
#include "client/windows/hud/cGlobal.h"

#include <memory>
struct sINTERFACE_PART_HANDLERS;

class cGlobalMessage
{
public:
    // RegisterWindow's role: the window manager's part (handlers in BannerWindows.cpp).
    static constexpr int kInterfacePart = UI::PART_GLOBAL_MESSAGE;
    static sINTERFACE_PART_HANDLERS PartHandlers();
    // The announcement kinds of packet 16006.
    enum eKIND : int32_t { KIND_LEVEL_UP = 1, KIND_BLESS = 1605, KIND_REGEN_APPEARED = 1606, KIND_REGEN_DEFEATED = 1609 };
    static constexpr size_t kMaxTextLength = 63; // characters of each text

    cGlobalMessage() = default;
    ~cGlobalMessage() = default;
    cGlobalMessage(const cGlobalMessage&) = delete;
    cGlobalMessage& operator=(const cGlobalMessage&) = delete;

    // Makes the kind's announcement from up to four texts (each cut to 63 characters) and appends it:
    // 1605 (name 1, name 2, creature, item), 1 (tamer, item, level), 1606 and 1609 (monster). Other kinds
    // and an empty first text make nothing.
    void AddMessage(int32_t nKind, const std::wstring& kText1, const std::wstring& kText2 = {},
                    const std::wstring& kText3 = {}, const std::wstring& kText4 = {});
    void Update(float fElapsed);
    // Draws every announcement (those not started are at alpha 0); true when one has lines.
    bool Render();

    const std::list<std::unique_ptr<cGlobal>>& GetMessages() const { return m_kMessages; }

private:
    std::list<std::unique_ptr<cGlobal>> m_kMessages;
};

extern cGlobalMessage* g_pGlobalMessage;
