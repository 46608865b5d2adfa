#pragma once
// The system message panel (type 152, "ChatSystemWindow"), a fixed window of the game screen: the notices
// and system lines the chat model passes on from game events 36 and 38 (notifications 3351 and 3352), in
// green, wrapped at 346 pixels, at most 100 rows. A line marked for the repeat check is dropped when it
// equals the line added last; a line of event 38 has its colour markup replaced by its own colour.

#include "client/network/port/WindowTypes.h"
#include "client/windows/social/ChatBase.h"

#include <string>

class ChatSystemWindow : public ChatBase
{
public:
    static constexpr int kWindowType = WT_CHAT_SYSTEM;
    static constexpr const char* kWindowName = "ChatSystemWindow";
    static constexpr int kRowLimit = 100;
    static constexpr int kWrapWidth = 346;
    static constexpr size_t kLastLineLimit = 511;

    ChatSystemWindow();
    ~ChatSystemWindow() override; // writes record 1 back

    // --- cBaseWindow ---
    int GetWindowType() const override { return kWindowType; }
    void Create(int nValue) override;

    // --- ChatBase ---
    virtual void OnRowsAddedEx(int nCount);

    // --- IUIContentObserver ---
    void Notify(const int& nNotifyID, ContentsStream& kStream) override;

    const std::wstring& GetLastLine() const { return m_strLastLine; }

private:
    std::wstring m_strLastLine;
};
