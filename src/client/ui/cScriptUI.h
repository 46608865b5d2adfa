#pragma once
// The container every window and every sub-view of a window is made of: a background control (the
// parent of most controls), the controls, texts and child containers it owns, an optional title and the
// grey overlay a window draws over itself while disabled.
//
// Placement: the position and the anchor types are written against the design screen (1024 x 768); the
// design layout turns them into screen pixels, ResetDeviceScript re-places the container after a device
// reset or a screen-size change (scaling from the engine's reference size, the size before the reset),
// and MoveWindow moves it by a delta, clamped into the screen.
//
// Anchors (x; y alike with the height and 768): 0 none (the design position is taken as pixels),
// 1 proportional from the nearer edge, 2 kept distance from the right edge, 3 kept distance from the
// centre.
//
// Ownership: DeleteScript deletes everything the container owns and leaves it reusable; the destructor
// deletes nothing (the owner runs DeleteScript first).

#include "client/ui/UITypes.h"
#include "client/ui/cText.h"
#include "engine/system/NiMemObject.h"

#include <vector>

class cWindow;
class cSprite;
class cButton;
class cAniButton;
class cCheckBox;
class cRadioButton;
class cScrollBar;
class cPopUp;

class cScriptUI : public NiMemObject
{
public:
    // Anchor types.
    enum eANCHOR : int { ANCHOR_NONE = 0, ANCHOR_PROPORTIONAL = 1, ANCHOR_FAR_EDGE = 2, ANCHOR_CENTER = 3 };
    static constexpr int DESIGN_WIDTH = 1024;
    static constexpr int DESIGN_HEIGHT = 768;

    cScriptUI() = default;
    cScriptUI(const cScriptUI&) = delete;
    cScriptUI& operator=(const cScriptUI&) = delete;

    // --- the virtual operations, in slot order ---
    virtual ~cScriptUI();  // empties the lists without deleting their entries
    virtual void DeleteScript();
    virtual void OnMouseOutWindow();           // OnMouseLeave on every control, then every child's
    virtual void UpdateScript(float fElapsed);  // the controls' Update, then the children's
    virtual void RenderScript();
    virtual void ResetDeviceScript();
    // Left and top edges inside, right and bottom edges outside.
    virtual bool IsInWindow(CsPoint kPoint) const;
    virtual cWindow* GetControl(const char* pcName) const;  // the first control of that name

    // --- state ---
    void SetEnableWindow(bool bEnable) { m_bEnable = bEnable; }
    bool IsEnableWindow() const { return m_bEnable; }
    void SetVisible(bool bVisible) { m_bVisible = bVisible; }
    bool IsVisible() const { return m_bVisible; }
    void SetScreenClamp(bool bClamp) { m_bClamp = bClamp; }
    bool IsScreenClamp() const { return m_bClamp; }
    bool IsMovable() const { return m_bMovable; }
    int GetAnchorX() const { return m_nAnchorX; }
    int GetAnchorY() const { return m_nAnchorY; }
    CsPoint GetAnchorOffset() const { return m_ptAnchorOffset; }
    CsPoint GetLayoutResolution() const { return m_ptLayoutRes; }

    // --- placement ---
    CsPoint GetRootClient() const { return m_ptRoot; }
    CsPoint GetRootSize() const { return m_ptSize; }
    void SetRootClientDirect(int x, int y) { m_ptRoot = {x, y}; }
    void SetWindowSize(int nWidth, int nHeight);  // also the background's size
    CsPoint GetTotalRootClient() const;           // own position plus every parent container's
    CsPoint MousePosToWindowPos(int x, int y) const;

    // --- layout ---
    // The window's initialisation: flags and anchors, the layout, the background (a sprite of the
    // texture below the interface folder, or a plain control without one) and the disabled overlay.
    void InitScript(const char* pcTexture, int x, int y, int nWidth, int nHeight, bool bMovable, int nAnchorX = 0,
                    int nAnchorY = 0, bool bRelayout = true);
    // The same, with the background a child of pParent.
    void InitScriptWithParent(cWindow* pParent, const char* pcTexture, int x, int y, int nWidth, int nHeight,
                              bool bMovable, int nAnchorX = 0, int nAnchorY = 0, bool bRelayout = true);
    // Position, anchor offsets and size; the design layout only with bRelayout when the screen size
    // differs from the one of the last layout.
    void SetRootClientSize(int x, int y, int nWidth, int nHeight, bool bRelayout);
    // The same without the size; the design layout whenever the screen size changed.
    void SetRootClient(int x, int y);
    // Nothing for the current position; otherwise SetRootClient and ResetDeviceScript.
    void SetPosition(int x, int y);
    // The anchored position from a reference screen size (see the file comment); clamps when movable
    // and clamped.
    void CalcAnchoredPos(int nRefWidth, int nRefHeight);
    // CalcAnchoredPos from the design screen; the engine's reference size reads 1024 x 768 meanwhile.
    void CalcAnchoredPosFromDesign();
    // Moves by the delta (clamped into the screen with the clamp flag, the delta corrected to the move
    // actually made); only the background's local position follows (ResetChildPosition places the
    // rest). False for a zero delta.
    bool MoveWindow(CsPoint& kDelta);
    // After the position changed: every part re-placed, then every child's.
    virtual void ResetChildPosition();

    // --- content ---
    int AddChildScriptUI(cScriptUI* pChild);
    bool AddChildControl(cWindow* pControl);
    bool DeleteControl(cWindow* pControl);  // false when not in the list
    bool DeleteText(cText* pText);          // true also when not in the list
    void ReleaseScrollBarDrag();
    cText* AddTitle(const wchar_t* pText, int x = 0, int y = 0, int nFontSize = 12, float r = 1.0f, float g = 1.0f,
                    float b = 1.0f);
    cText* AddText(const cText::sTEXTINFO* pInfo, int x, int y, bool bParent = true);

    // --- builders: bParent 1 places the control relative to the background in pixels, 0 on the design
    // screen without a parent ---
    cButton* AddButton(int x, int y, int nWidth, int nHeight, int nCellX, int nCellY, const char* pcTexture,
                       int nSound, bool bParent = true);
    cButton* AddButtonType(int x, int y, int nWidth, int nHeight, int nStyle, const wchar_t* pLabel, int nSound,
                           int nLabelX = 0, int nLabelY = 0, bool bParent = true);
    cButton* AddButtonTypeText(int x, int y, int nWidth, int nHeight, int nStyle, cText::sTEXTINFO* pInfo, int nSound,
                               int nLabelX = 0, int nLabelY = 0, bool bParent = true);
    cAniButton* AddAniButton(int x, int y, int nWidth, int nHeight, int nCellX, int nCellY, const char* pcTexture,
                             int nSound, bool bParent = true);
    cSprite* AddSprite(int x, int y, int nWidth, int nHeight, const char* pcTexture, bool bParent = true);
    cSprite* AddSpriteColor(int x, int y, int nWidth, int nHeight, const char* pcTexture, bool bParent, float r,
                            float g, float b, bool bInterfaceFolder = true);
    cCheckBox* AddCheckBox(int x, int y, int nWidth, int nHeight, int nCellX, int nCellY, const char* pcTexture,
                           int nSound, bool bParent = true);
    cCheckBox* AddCheckBoxType(int x, int y, int nWidth, int nHeight, int nStyle, const wchar_t* pLabel, int nSound,
                               bool bParent = true);
    cRadioButton* AddRadioButton(int x, int y, int nWidth, int nHeight, int nCellX, int nCellY, const char* pcTexture,
                                 bool bParent = true);
    cRadioButton* AddRadioButtonType(int x, int y, int nWidth, int nHeight, int nStyle, cText::sTEXTINFO* pInfo,
                                     bool bParent = true);
    cRadioButton* AddRadioButtonString(int x, int y, int nWidth, int nHeight, int nStyle, const wchar_t* pLabel,
                                       bool bParent = true);
    cScrollBar* AddScrollBar(int nStyle, int x, int y, int nWidth, int nHeight, int nButtonWidth, int nButtonHeight,
                             int nWheelLeft, int nWheelTop, int nWheelRight, int nWheelBottom, int nRenderCount,
                             bool bParent = true);
    cPopUp* AddPopUp(int x, int y, int nWidth, int nHeight, int nCornerWidth, int nCornerHeight, const char* pcSetName,
                     const char* pcExtension, bool bParent = true);

    // --- parts ---
    cWindow* GetRoot() const { return m_pRoot; }
    cSprite* GetDisableOverlay() const { return m_pDisableOverlay; }
    cText* GetTitle() const { return m_pTitle; }
    cScriptUI* GetParentScript() const { return m_pParentScript; }
    const std::vector<cWindow*>& GetControls() const { return m_kControls; }
    const std::vector<cScriptUI*>& GetChildren() const { return m_kChildren; }
    const std::vector<cText*>& GetTexts() const { return m_kTexts; }

protected:
    // Appends a built control and returns it.
    template <class T> T* Append(T* pControl)
    {
        m_kControls.push_back(pControl);
        return pControl;
    }
    cWindow* BuilderParent(bool bParent) const { return bParent ? m_pRoot : nullptr; }
    // The shared end of InitScript and InitScriptWithParent.
    void BuildRoot(cWindow* pParent, const char* pcTexture);

    cSprite* m_pDisableOverlay = nullptr;
    bool m_bEnable = true;
    bool m_bClamp = false;
    bool m_bMovable = false;
    int m_nAnchorX = ANCHOR_NONE;
    int m_nAnchorY = ANCHOR_NONE;
    CsPoint m_ptAnchorOffset;
    CsPoint m_ptRoot;
    CsPoint m_ptSize;
    cWindow* m_pRoot = nullptr;
    cText* m_pTitle = nullptr;  // also in m_kTexts, which owns it
    cScriptUI* m_pParentScript = nullptr;
    std::vector<cWindow*> m_kControls;
    std::vector<cScriptUI*> m_kChildren;
    std::vector<cText*> m_kTexts;
    bool m_bVisible = true;
    CsPoint m_ptLayoutRes;  // (0, 0): not laid out yet
};
