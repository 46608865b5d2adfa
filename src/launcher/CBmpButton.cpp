/*
 * Shows one of four owned bitmaps in a static control and turns mouse messages into clicks.
 * WindowProc picks pictures through ShowImage, and m_eShown doubles as the press state that
 * decides whether a release is a click. SetBitmaps only loads, so UpdateImage must follow to show
 * a picture.
 */
#include "launcher/CBmpButton.h"

#include "launcher/CVelquistDlg.h"
#include "platform/mfc/CFrameApp.h"

CBmpButton::~CBmpButton()
{
    if (IsBound())
        SetBitmap(nullptr); // the control must not keep showing a bitmap that is about to go
    FreeBitmaps();
}

void CBmpButton::FreeBitmaps()
{
    for (HBITMAP& bitmap : m_hBitmaps) {
        if (bitmap != nullptr)
            DeleteObject(bitmap);
        // Cleared so that a repeated call does not delete the handle twice.
        bitmap = nullptr;
    }
}

bool CBmpButton::SetBitmaps(int normal, int hover, int pressed, int disabled)
{
    if (IsBound())
        SetBitmap(nullptr);
    FreeBitmaps();
    const int ids[IMAGE_COUNT] = {normal, hover, pressed, disabled};
    const HINSTANCE module = CFrameApp::GetResourceModule();
    bool allLoaded = true;
    for (int i = 0; i < IMAGE_COUNT; ++i) {
        // Ids 10, -1, 12, -1 load 10, 10, 12, 10, each as its own handle.
        const int id = ids[i] < 0 ? normal : ids[i];
        m_hBitmaps[i] = LoadBitmapW(module, MAKEINTRESOURCEW(id));
        allLoaded = allLoaded && m_hBitmaps[i] != nullptr;
    }
    return allLoaded;
}

void CBmpButton::UpdateImage()
{
    ShowImage(m_bEnabled ? IMAGE_NORMAL : IMAGE_DISABLED);
}

void CBmpButton::EnableButton(bool enable)
{
    m_bEnabled = enable ? 1 : 0;
    Invalidate(true);
}

void CBmpButton::ShowImage(eIMAGE image)
{
    m_eShown = image;
    // Skips setting the same bitmap again on every mouse move.
    if (IsBound() && GetBitmap() != m_hBitmaps[image])
        SetBitmap(m_hBitmaps[image]);
}

LRESULT CBmpButton::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (m_bEnabled) {
        switch (message) {
        case WM_LBUTTONDOWN:
            ShowImage(IMAGE_PRESSED);
            break;
        case WM_MOUSEMOVE:
            // Hover must not replace the pressed picture, or the release would not count.
            if (m_eShown != IMAGE_PRESSED)
                ShowImage(IMAGE_HOVER);
            break;
        case WM_LBUTTONUP:
            if (m_eShown != IMAGE_PRESSED)
                return 0;
            if (m_pOwner != nullptr && m_nIndex >= 0) {
                m_pOwner->OnButtonClicked(m_nIndex);
                if (!IsBound()) // the click closed the dialog and this control with it
                    return 0;
                ShowImage(IMAGE_NORMAL);
            }
            break;
        default:
            break;
        }
    }
    return DefaultProc(message, wParam, lParam);
}
