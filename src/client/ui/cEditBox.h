#pragma once
// The single text-entry control. It reads no keys itself: typing, Korean composition included, goes
// into the input-method context (g_IMEContext), which holds the text, the maximum length and the
// numbers-only filter. At most one box has the keyboard focus (g_pFocusEditBox); once a frame
// UpdateFocusEditBox copies the context's text and composition into it. The box shows the part of the
// text from its scroll start on, scrolling sideways so that the shown part fills 60 % to 85 % of its
// width.
//
// UI events: 0 the shown text changed (argument: the shown text, const wchar_t*); 1 focus gained;
// 2 focus lost (both argument null).
//
// A password box sets its input label's mask (GetInputLabel()->SetMask(true, L'*')): only the display
// is masked.

#include "client/ui/cText.h"
#include "client/ui/cWindow.h"

#include <string>

class cEditBox : public cWindow
{
public:
    static constexpr int kDefaultMaxLength = 260;

    cEditBox() = default;
    ~cEditBox() override;  // releases the focus with clearing, then Delete

    // --- virtual operations of the base ---
    int GetType() const override { return CT_EDITBOX; }
    void Delete() override;  // both labels, then the caret
    void Render() override;
    void Update(float* /*pfElapsed*/) override {}
    void SetEnable(bool /*bEnable*/) override {}
    void ResetDevice() override;  // the base's, both labels and the caret
    // --- its own ---
    virtual void SetAlpha(float a);  // both labels and the caret
    // Takes the focus on a primary press inside the box moved by (x, y); 1 when pressed, else 0.
    virtual int Update_ForMouse(int x = 0, int y = 0);
    virtual void RenderAt(int x, int y);

    void Init(cWindow* pParent, int x, int y, int nWidth, int nHeight, const cText::sTEXTINFO& kInfo, bool bScale);
    void CreateCaret(float r, float g, float b);

    void SetFocus();
    void ReleaseFocus(bool bClear = true);
    bool HasFocus() const;
    static void UpdateFocusEditBox();

    bool SetText(const wchar_t* pText, bool bKeepInput = false);
    bool SetNumber(int nValue);
    const wchar_t* GetText() const { return m_kInput.GetInfo().GetText(); }
    void SetTextColor(float r, float g, float b) { m_kInput.SetColor(r, g, b); }
    void SetGuideText(const wchar_t* pText, float r, float g, float b);
    void SetUserValue(int nValue) { m_nUserValue = nValue; }
    int GetUserValue() const { return m_nUserValue; }

    cText* GetInputLabel() { return &m_kInput; }
    cText* GetGuideLabel() { return &m_kGuide; }
    cText* GetCaret() const { return m_pCaret; }
    int GetScrollStart() const { return m_nScrollStart; }
    // One step of the sideways scroll toward a shown part that fills 60 % to 85 % of the box: back by
    // max(maximum length / 22, 1) characters when it fills less than 60 % (never below 0), on by
    // max(maximum length / 32, 1) when more than 85 % (never past nLast); true when the start moved.
    // nFeedDirection (0 when a feed begins) keeps one feed scrolling one way: two wide characters can
    // straddle the band, and turning back would never end.
    bool AdjustScroll(int nLast, int& nFeedDirection);
    const std::wstring& GetFullText() const { return m_kText; }

    int m_nMaxLength = kDefaultMaxLength;  // set directly by windows
    bool m_bTypingSound = false;           // every change of the fed text plays UI sound 9
    bool m_bFlag1 = false;
    bool m_bNewLineOnEnter = false;        // Enter adds a line break instead of its default action
    bool m_bFlag2 = false;

private:
    // Shows the text from the scroll start on (the start kept within it); fires event 0 on a change.
    bool ShowFrom(const std::wstring& kFull);
    void RenderText(int x, int y, uint32_t uAlign);
    void RenderCaret(int x, int y);

    cText m_kInput;
    cText m_kGuide;
    int m_nScrollStart = 0;
    float m_fCaretTime = 0.0f;
    cText* m_pCaret = nullptr;  // owned
    std::wstring m_kText;
    int m_nUserValue = 0;
};

extern cEditBox* g_pFocusEditBox;
