#pragma once
// The announcement banner (window type 95, "Publicity"): a large centred text near the top of the screen,
// each queued text of content 41 (CNeonDisplayContents) shown for three seconds, the next one after it;
// with the queue empty the window closes. Not movable, takes no icons, hot keys or Esc. The window
// manager does not draw it: the in-game flow does.

#include "client/network/port/WindowTypes.h"
#include "client/shell/contents/ContentsBinding.h"
#include "client/shell/contents/IUIContentObserver.h"
#include "client/ui/cBaseWindow.h"
#include "client/windows/hud/CNeonDisplayContents.h"

#include <string>

class cListBox;
class cSprite;

class cPublicity : public cBaseWindow, public IUIContentObserver<CNeonDisplayContents>
{
public:
    static constexpr int kWindowType = WT_PUBLICITY;
    static constexpr float kDisplayTime = 3.0f;
    static constexpr int kPointSize = 15;
    static constexpr int kLineCentre = 288; // lines are centred on this x of the window
    static constexpr const char* kBackground = "CommonUI\\bg_notice.tga";

    cPublicity() = default;
    ~cPublicity() override; // deletes its controls

    bool BindContents() override;
    int GetWindowType() const override { return kWindowType; }
    void Destroy() override;
    void Create(int nValue) override;
    void Update(float* pfElapsed) override;
    void Render() override;
    void ResetDevice() override;
    // Closing empties the lines and leaves the content's observers.
    void CloseInternal() override;
    void Notify(const int& nNotifyID, ContentsStream& kStream) override;

    // Shows the next queued text; closes the window when there is none.
    void ShowNext();
    // Lays the text out: lines no wider than W - 448 centred on x = 288, the background behind them.
    void LayoutText(const std::wstring& kText);

    bool IsShowing() const { return m_bShowing; }
    float GetElapsed() const { return m_fElapsed; }
    const std::wstring& GetShownText() const { return m_kShownText; }
    cListBox* GetLines() const { return m_pLines; }
    cSprite* GetBackground() const { return m_pBackground; }

private:
    ContentsBinding<CNeonDisplayContents> m_kContents{this, {CNeonDisplayContents::kNotifyShowNext}};
    bool m_bShowing = false;
    float m_fElapsed = 0.0f;
    std::wstring m_kShownText;
    cSprite* m_pBackground = nullptr; // a control of the window
    cListBox* m_pLines = nullptr;     // a control of the window
};
