#pragma once
// The base of the two status windows (the tamer's, type 52, and the partner's, type 53): a window whose
// tabs are the nodes of one radio button at the same place. The hot keys of their tabs follow one rule
// (ShowStatusWindowTab), which the window manager's "show window tab" operation reaches.

#include "client/network/port/WindowTypes.h"
#include "client/ui/cBaseWindow.h"
#include "client/ui/cText.h"

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

class cButton;
class cRadioButton;
class cSprite;
struct sSLOT_RECT;

class cStatusTabWindow : public cBaseWindow
{
public:
    static constexpr int kTabSound = 9;

    // The radio whose check index is the current tab; null while the window is not created.
    virtual cRadioButton* GetTabRadio() const = 0;
    int GetTab() const;  // -1 without the radio
    // The radio's SetCheckIndex (firing its change event); nothing without the radio.
    void SelectTab(int nTab);

protected:
    static constexpr int kSlotSize = 32;  // an icon slot of the tabs
    // A slot's mouse mask over its icon; a hover shows for the frame it is drawn in only.
    static void RenderSlotState(sSLOT_RECT& kSlot, CsPoint kAt);

    // --- the window's own controls outside its script: made at a place of the root, drawn by the tabs,
    // re-placed and deleted by the window ---
    cSprite* NewSprite(int x, int y, int nWidth, int nHeight, const char* pcTexture);
    cText* NewText(int x, int y, const wchar_t* pText, int nPointSize, uint32_t uAlign);  // grey
    cButton* NewButton(int x, int y, int nWidth, int nHeight, const char* pcTexture, int nCellX, int nCellY);
    // Takes a control the window made itself among its own; the control stays reachable by the pointer returned.
    template <class T> T* AdoptControl(std::unique_ptr<T> pControl)
    {
        T* pAdopted = pControl.get();
        m_kOwnedControls.push_back(std::move(pControl));
        return pAdopted;
    }
    void DeleteOwnedControls();
    void ResetOwnedControls();  // after a device reset
    CsPoint WindowPoint() const;                   // the cursor in window coordinates
    CsPoint ScreenOf(const CsRect& kRect) const;   // a window rectangle's top-left on the screen

private:
    std::vector<std::unique_ptr<cWindow>> m_kOwnedControls; // every owned sprite, image and button
    std::vector<std::unique_ptr<cText>> m_kOwnedTexts;
};

// The hot-key rule's answer for a shown window of type 52 or 53: false when it shows that tab already
// (the key then closes it) or is no status window; otherwise the tab is selected with UI sound 9 and true.
// The key's caller opens a hidden window first and then asks again.
bool ShowStatusWindowTab(int nType, int nTab);
