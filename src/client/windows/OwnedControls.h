#pragma once
// Controls a window owns outside its script (it draws, places and deletes them itself), made on a parent
// control of the window. Windows of several groups use them (the status tabs, the enchant and accessory
// windows, the bags, the element windows, the seal card popups). The window holds them in
// std::unique_ptr members: a control's destructor frees what its Delete frees.

#include <cstdint>
#include <memory>

class cButton;
class cSprite;
class cText;
class cWindow;

std::unique_ptr<cSprite> MakeOwnedSprite(cWindow* pParent, int x, int y, int nWidth, int nHeight,
                                         const char* pcTexture);
// A button of a texture with state cells of nCellX x nCellY pixels and its click sound.
std::unique_ptr<cButton> MakeOwnedButton(cWindow* pParent, int x, int y, int nWidth, int nHeight, int nCellX,
                                         int nCellY, const char* pcTexture, int nSound);
std::unique_ptr<cText> MakeOwnedText(cWindow* pParent, int x, int y, const wchar_t* pText, int nPointSize, float r,
                                     float g, float b, uint32_t uAlign);
