#pragma once
// The push button: a sprite whose texture holds one cell per look (normal, mouse over, pressed,
// disabled), with an optional text label and an optional overlay animation. Windows build it from a
// texture of their own or from one of the 33 built-in styles and register a handler on its UI event 1
// (the click); event 0 is the press. Both carry argument 0.
//
// Frame rhythm: the input pass (Update_ForMouse or the mouse hooks) sets the state, Render draws the
// state's cell and returns the state to normal; only the disabled state lasts across frames. A press
// that arrives on the first frame the cursor is over the button is swallowed (hover must be seen first).

#include "client/ui/cSprite.h"
#include "client/ui/cText.h"

#include <array>
#include <cstdint>

class cSpriteAni;

class cButton : public cSprite
{
public:
    enum eSTATE : int { STATE_NORMAL = 0, STATE_OVER = 1, STATE_PRESSED = 2, STATE_DISABLED = 3 };
    static constexpr int CELL_COUNT = 12;
    static constexpr int STYLE_COUNT = 33;
    static constexpr int STYLE_LABEL_ONLY = 28;  // and every style above 32
    static constexpr int LAST_DRAWN_NONE = 12;

    // A texture rectangle: left, top, right, bottom.
    struct sCELL
    {
        float left = 0.0f;
        float top = 0.0f;
        float right = 1.0f;
        float bottom = 1.0f;
    };

    cButton() = default;
    ~cButton() override;  // the label and the overlay

    // --- virtual operations of the bases ---
    int GetType() const override { return CT_BUTTON; }
    void Delete() override;  // the sprite's, then the label and the overlay
    void Render() override;
    void Update(float* pfElapsed) override;  // the overlay's
    void SetEnable(bool bEnable) override;
    void OnMouseOver() override;
    void OnMouseLeave() override;
    void OnMouseDown() override;
    void OnMouseUp() override;
    void OnMousePressed() override;
    void ResetDevice() override;  // the sprite's, the label's, the overlay's
    // --- its own ---
    // 0 nothing, 1 over, 2 pressed now (or dragged out while pressed), 3 held inside, 4 clicked.
    virtual int Update_ForMouse();

    // --- building ---
    // White, below the interface folder.
    void Init(cWindow* pParent, int x, int y, int nWidth, int nHeight, const char* pcFile, bool bScale);
    // A built-in style with an optional label; size (0, 0) is the default button size.
    void InitType(cWindow* pParent, int x, int y, int nWidth, int nHeight, int nStyle, cText::sTEXTINFO* pInfo,
                  bool bScale, int nLabelX = 0, int nLabelY = 0);
    // The text into the shared label record, then InitType with it.
    void InitTypeString(cWindow* pParent, int x, int y, int nWidth, int nHeight, int nStyle, const wchar_t* pText,
                        bool bScale, int nLabelX = 0, int nLabelY = 0);
    // Cuts the cells from (width, height) texture pixels (0: the whole texture on that axis).
    void SetTexToken(int nCellWidth, int nCellHeight);
    void ChangeTexture(const char* pcFile, int nCellWidth, int nCellHeight);

    // --- state ---
    bool IsEnable() const { return m_nState != STATE_DISABLED; }
    void SetState(int nState) { m_nState = nState; }
    int GetState() const { return m_nState; }
    bool IsPressed() const { return m_bPressed; }
    void SetPressLock();      // pressed look, click sound, ignores the mouse
    void ReleasePressLock();
    bool IsLocked() const { return m_bLocked; }
    // Always the mouse-over cell while set; the next draw re-applies the cell either way.
    void SetOverLook(bool bOverLook);
    bool IsOverLook() const { return m_bOverLook; }

    // --- label ---
    // Makes the label when there is none (alignment 0, 1, 2: at x 0, width / 2, width; other alignments
    // make none), then sets its text from the record.
    void SetTextInfo(cText::sTEXTINFO* pInfo);
    void SetText(const wchar_t* pText);
    void SetTextColor(float r, float g, float b);
    void SetTextPos(int x, int y);  // an absolute point
    cText* GetLabel() const { return m_pLabel; }

    // --- overlay animation ---
    // A new looping overlay (the old one deleted) whose parent is the button.
    void SetAnimation(int x, int y, int nWidth, int nHeight, const char* pcName, const char* pcExtension,
                      int nFrameCount, bool bScale, int nCellWidth, int nCellHeight, int nSource, int nCellsPerRow);
    void SetAniFrameTime(float fSeconds);
    // With bOnly the mask keeps just the state's bit (nothing when it was not set); else the bit is added.
    void SetStateMask(int nState, bool bOnly);
    uint32_t GetStateMask() const { return m_uStateMask; }
    cSpriteAni* GetAnimation() const { return m_pAnimation; }

    // --- queries ---
    int GetStyle() const { return m_nStyle; }
    int GetLastDrawnState() const { return m_nLastDrawnState; }
    const sCELL& GetCell(int nIndex) const { return m_akCell[static_cast<size_t>(nIndex)]; }

    // 76 x 26.
    static CsPoint GetDefaultButtonSize() { return {76, 26}; }
    // The shared label record (default font, size 9, colour 0.98, centred), made at UI start.
    static void InitSharedTextInfo();
    static cText::sTEXTINFO& GetSharedTextInfo();
    // The texture and cell height of a built-in style (null texture: none).
    static const char* GetStyleTexture(int nStyle);
    static int GetStyleCellHeight(int nStyle);

private:
    // The label at (x, y) relative to the button, without screen scaling.
    void MakeLabel(int x, int y, const cText::sTEXTINFO& kInfo);
    void ApplyCell(int nIndex);

    cSpriteAni* m_pAnimation = nullptr;  // owned
    uint32_t m_uStateMask = 15;
    cText* m_pLabel = nullptr;  // owned
    bool m_bPressed = false;
    bool m_bOverLook = false;
    int m_nStyle = 0;
    bool m_bLocked = false;
    bool m_bHoverSeen = false;
    int m_nState = STATE_NORMAL;
    int m_nLastDrawnState = LAST_DRAWN_NONE;
    std::array<sCELL, CELL_COUNT> m_akCell{};
};
