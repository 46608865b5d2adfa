#pragma once
// Controls a window owns outside its script (it draws, places and deletes them itself), made on a parent
// control of the window. Windows of several groups use them (the status tabs, the enchant and accessory
// windows, the bags, the element windows, the seal card popups).

#include <cstdint>

class cSprite;
class cText;
class cWindow;

cSprite* MakeOwnedSprite(cWindow* pParent, int x, int y, int nWidth, int nHeight, const char* pcTexture);
cText* MakeOwnedText(cWindow* pParent, int x, int y, const wchar_t* pText, int nPointSize, float r, float g, float b,
                     uint32_t uAlign);
void FreeOwnedText(cText*& pText);

// Deletes an owned control and forgets it (the script's own DeleteControl only takes a control out of its
// list); null stays null.
template <class T> void FreeOwnedControl(T*& pControl)
{
    if (pControl == nullptr)
        return;
    pControl->Delete();
    delete pControl;
    pControl = nullptr;
}
