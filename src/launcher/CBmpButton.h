#pragma once
// A picture button made from a bitmap static control of the launcher dialog.
//
// Four bitmaps: normal, hover, pressed and disabled. While enabled, a press shows the pressed picture,
// moving over it shows the hover picture, and a release over it while the pressed picture still shows
// is a click, reported to the owner dialog with the button's index. A release elsewhere is no click:
// the control never captures the mouse, so it does not even see that release. The owner ends the hover
// and pressed pictures by calling UpdateImage whenever the mouse moves over the dialog.

#include "platform/mfc/CFrameStatic.h"

class CVelquistDlg;

class CBmpButton : public CFrameStatic
{
public:
    enum eIMAGE { IMAGE_NORMAL, IMAGE_HOVER, IMAGE_PRESSED, IMAGE_DISABLED, IMAGE_COUNT };

    CBmpButton() = default;
    ~CBmpButton() override;

    // Loads the four bitmap resources; a negative id loads the normal bitmap in its place.
    // True when every load succeeded.
    bool SetBitmaps(int normal, int hover, int pressed, int disabled);
    void SetOwner(CVelquistDlg* owner) { m_pOwner = owner; }
    void SetIndex(int index) { m_nIndex = index; }

    void UpdateImage();             // the normal picture when enabled, else the disabled one
    void EnableButton(bool enable); // repaints; the picture changes at the next UpdateImage
    bool IsButtonEnabled() const { return m_bEnabled != 0; }
    eIMAGE GetShownImage() const { return m_eShown; }
    int GetIndex() const { return m_nIndex; }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void ShowImage(eIMAGE image);
    void FreeBitmaps();

    HBITMAP m_hBitmaps[IMAGE_COUNT] = {};
    unsigned char m_bEnabled = 1;
    CVelquistDlg* m_pOwner = nullptr;
    int m_nIndex = -1;
    eIMAGE m_eShown = IMAGE_NORMAL;
};
