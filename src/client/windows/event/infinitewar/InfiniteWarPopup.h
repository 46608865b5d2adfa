#pragma once
// The frame the infinite war's three confirmation pop-ups share (168 give up, 170 next stage, 171 all
// clear): a 482 x 288 window at (screen width / 2 - 241, 100) with its background, title, close button,
// a message wrapped at 400 pixels and one or two buttons along the bottom; a press on the top strip
// (482 x 55) drags it. Each pop-up names its texts and what its buttons do; the buttons act on their
// completed click and only while the window has the stage model. They register for no notification.
// Main thread only.

#include "client/shell/contents/ContentsBinding.h"
#include "client/shell/contents/IUIContentObserver.h"
#include "client/ui/cBaseWindow.h"
#include "client/ui/cStringList.h"
#include "client/windows/event/infinitewar/CInfiniteWarContents.h"

#include <string>
#include <vector>

class cButton;

class InfiniteWarPopup : public cBaseWindow, public IUIContentObserver<CInfiniteWarContents>
{
public:
    static constexpr int kWidth = 482;
    static constexpr int kHeight = 288;
    static constexpr int kStripHeight = 55;
    static constexpr int kMessageWrap = 400;

    InfiniteWarPopup();
    ~InfiniteWarPopup() override;

    // --- cBaseWindow ---
    bool BindContents() override;
    void Destroy() override;
    void Create(int nValue) override; // built once
    void Update(float* pfElapsed) override;
    int Update_ForMouse() override;
    void Render() override;
    void ResetDevice() override;

    // --- IUIContentObserver: nothing is registered ---
    void Notify(const int&, ContentsStream&) override {}

    CInfiniteWarContents* GetModel() const { return m_kContents.Get(); }
    const std::wstring& GetMessageText() const { return m_strMessage; }
    // The bottom buttons in their order (OK first), then the close button.
    const std::vector<cButton*>& GetButtons() const { return m_kButtons; }
    // What a click on the button of that index does; nothing without the model.
    void PressButton(size_t nIndex);

protected:
    // What a pop-up is made of.
    struct sLOOK
    {
        const char* pcBackground;
        const char* pcTitleKey;
        int nMessageY;
    };
    virtual sLOOK GetLook() const = 0;
    // The message with its placeholders replaced.
    virtual std::wstring BuildMessage() = 0;
    // Adds the bottom buttons with AddBottomButton.
    virtual void AddBottomButtons() = 0;
    // A bottom button's click (its index) with the model; the close button's is OnCloseButton.
    virtual void OnBottomButton(size_t nIndex, CInfiniteWarContents& kModel) = 0;
    virtual void OnCloseButton(CInfiniteWarContents& kModel) = 0;
    // Before the drag each frame: true closes the window through the model (168's range check).
    virtual bool CloseWhenOutOfRange() { return false; }

    cButton* AddBottomButton(int x, const char* pcLabelKey);
    // "#totalpoint#" and "#returnmapname#" of the give-up and all-clear messages.
    std::wstring PointsAndReturnMap(const char* pcKey) const;

private:
    ContentsBinding<CInfiniteWarContents> m_kContents;
    std::vector<cButton*> m_kButtons; // the script's
    cButton* m_pClose = nullptr;      // the script's
    std::wstring m_strMessage;
    cStringList m_kMessage;
};

// The thousands-separated form every shown points value takes.
std::wstring InfiniteWarPoints(int64_t nPoints);
