#pragma once
// The channel bar (window type 96, "Channel"): the number of the channel the player is on and a button
// that asks the server for the channel list. It observes the channel model (ChannelContents): when the
// list arrives it enables the button again and opens the pop-up menu's channel list under the bar; when
// the current channel changes it rewrites its label. In play mode 3 it neither draws nor takes clicks.
// It takes no dropped icons, no hot keys and ignores Esc.

#include "client/network/port/WindowTypes.h"
#include "client/shell/contents/ContentsBinding.h"
#include "client/shell/contents/IUIContentObserver.h"
#include "client/ui/cBaseWindow.h"

class ChannelContents;
class cButton;

class cChannel : public cBaseWindow, public IUIContentObserver<ChannelContents>
{
public:
    static constexpr int kWindowType = WT_CHANNEL;
    static constexpr int kDesignX = 714;
    static constexpr int kDesignY = 2;
    static constexpr int kWidth = 128;
    static constexpr int kHeight = 28;
    static constexpr int kInertPlayMode = 3;

    cChannel();
    ~cChannel() override;

    // --- cBaseWindow ---
    bool BindContents() override; // notifications 0 and 1 of the channel model
    int GetWindowType() const override { return kWindowType; }
    void Destroy() override { DeleteScript(); }
    void Create(int nValue) override;
    void Update(float*) override {}
    int Update_ForMouse() override;
    void Render() override;
    void ResetDevice() override;

    // --- IUIContentObserver ---
    void Notify(const int& nNotifyID, ContentsStream& kStream) override;

    cText* GetLabel() const { return m_pLabel; }
    cButton* GetListButton() const { return m_pListButton; }
    ChannelContents* GetContents() const { return m_kContents; }

private:
    static bool IsInert();
    void SetLabel();
    void OnListButton();

    ContentsBinding<ChannelContents> m_kContents; // the registry's
    cText* m_pLabel = nullptr;
    cButton* m_pListButton = nullptr;
};
