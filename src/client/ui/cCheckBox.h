#pragma once
// A two-way toggle drawn from a texture with five cells (normal, mouse over, pressed, checked,
// disabled) and an optional label. A click (press and release over the box) toggles it. UI events: 0 on
// the press, 1 after the toggle, both with argument 0. Unlike a push button the state lasts across
// frames: checked stays until a click or SetCheck changes it, and enabling a box unchecks it.

#include "client/ui/cSprite.h"
#include "client/ui/cText.h"

#include <array>

class cCheckBox : public cSprite
{
public:
    enum eSTATE : int {
        STATE_NORMAL = 0,
        STATE_OVER = 1,
        STATE_PRESSED = 2,
        STATE_CHECKED = 3,
        STATE_DISABLED = 4,
    };
    static constexpr int CELL_COUNT = 5;
    static constexpr int STYLE_COUNT = 14;  // styles above 13: label only
    static constexpr int LAST_DRAWN_NONE = 5;

    struct sCELL
    {
        float left = 0.0f;
        float top = 0.0f;
        float right = 1.0f;
        float bottom = 1.0f;
    };

    cCheckBox() = default;
    ~cCheckBox() override;  // the label

    // --- virtual operations of the bases ---
    int GetType() const override { return CT_CHECKBOX; }
    void Delete() override;  // the sprite's, then the label
    void Render() override;  // the state's cell, the quad, the label; the state is kept
    void Update(float*) override {}
    void SetEnable(bool bEnable) override;  // true: normal (unchecked), false: disabled
    void OnMouseOver() override;
    void OnMouseLeave() override;
    void OnMouseDown() override;
    void OnMouseUp() override;
    void OnMousePressed() override;
    void ResetDevice() override;  // the sprite's and the label's
    // --- its own ---
    // 0 nothing, 1 over, 2 pressed now, 4 toggled.
    virtual int Update_ForMouse();

    // --- building ---
    using cSprite::Init;
    // White, below the interface folder.
    void Init(cWindow* pParent, int x, int y, int nWidth, int nHeight, const char* pcFile, bool bScale);
    // A built-in style; size (0, 0) is the default button size. The chat styles 0-5 replace the record's
    // text by the dictionary's translation of their word.
    void InitType(cWindow* pParent, int x, int y, int nWidth, int nHeight, int nStyle, cText::sTEXTINFO* pInfo,
                  bool bScale);
    // The text into the shared label record, then InitType with it, without screen scaling.
    void InitTypeString(cWindow* pParent, int x, int y, int nWidth, int nHeight, int nStyle, const wchar_t* pText);
    void SetTexToken(int nCellWidth, int nCellHeight);
    // Replaces the label (null: none): x 0, width / 2 or width for alignments 0, 1, 2 (0 for others).
    void SetTextInfo(cText::sTEXTINFO* pInfo);
    void SetTextColor(float r, float g, float b);

    void SetCheck(bool bCheck) { m_nState = bCheck ? STATE_CHECKED : STATE_NORMAL; }
    bool IsCheck() const { return m_nState == STATE_CHECKED; }
    int GetState() const { return m_nState; }
    void SetState(int nState) { m_nState = nState; }
    bool IsPressed() const { return m_bPressed; }
    cText* GetLabel() const { return m_pLabel; }
    const sCELL& GetCell(int nIndex) const { return m_akCell[static_cast<size_t>(nIndex)]; }

    static const char* GetStyleTexture(int nStyle);  // null: none
    static int GetStyleCellHeight(int nStyle);
    static const wchar_t* GetStyleWord(int nStyle);  // the chat styles' Korean word; null for others

protected:
    bool m_bPressed = false;
    cText* m_pLabel = nullptr;  // owned
    bool m_bArmed = false;      // the press started over this box
    int m_nState = STATE_NORMAL;
    int m_nLastDrawnState = LAST_DRAWN_NONE;
    std::array<sCELL, CELL_COUNT> m_akCell{};
};
