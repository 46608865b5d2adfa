/*
 * Runs a box that is switched on and off by clicks: a sprite with five texture cells, one per
 * state, and an optional label it owns. InitType takes the texture and cell height from the style
 * table, cuts the cells, then makes the label. Update_ForMouse turns a press and a release over
 * the box into a toggle, firing UI event 0 and then 1, and Render applies the cell of a changed
 * state. Render does not reset the state as cButton does, so a check stays from frame to frame.
 */
#include "client/ui/cCheckBox.h"

#include "client/shell/TranslateKorToEng.h"
#include "client/ui/CCursor.h"
#include "client/ui/cButton.h"

namespace {

struct sSTYLE
{
    const char* pcTexture;
    int nCellHeight;
    const wchar_t* pcWord;  // chat styles: the label's word, through the dictionary
};

// The row index is the style number. The words are the keys handed to TranslateKorToEng, so
// editing one changes what is looked up.
constexpr std::array<sSTYLE, cCheckBox::STYLE_COUNT> kStyles = {{
    {"Chat\\ChatType\\Ch_Nomal.tga", 15, L"일반"},
    {"Chat\\ChatType\\Ch_Party.tga", 15, L"파티"},
    {"Chat\\ChatType\\Ch_Guild.tga", 15, L"길드"},
    {"Chat\\ChatType\\Ch_Whisper.tga", 15, L"귓속말"},
    {"Chat\\ChatType\\Ch_Shout.tga", 15, L"외치기"},
    {"Chat\\ChatType\\Ch_Trade.tga", 15, L"거래"},
    {"System\\Btn_Radio1.tga", 23, nullptr},
    {"System\\Btn_Radio2.tga", 26, nullptr},
    {"System\\Btn_Radio3.tga", 28, nullptr},
    {"System\\Btn_Radio4.tga", 24, nullptr},
    {"System\\Btn_Radio5.tga", 29, nullptr},
    {"System\\Btn_Radio6.tga", 23, nullptr},
    {"Encyclopedia\\Encyclopedia_Tab.tga", 31, nullptr},
    {"Encyclopedia\\Encyclopedia_DeckBtn.tga", 29, nullptr},
}};
static_assert(kStyles.size() == cCheckBox::STYLE_COUNT);

} // namespace

cCheckBox::~cCheckBox()
{
    delete m_pLabel;
}

void cCheckBox::Delete()
{
    cSprite::Delete();
    delete m_pLabel;
    m_pLabel = nullptr;
}

const char* cCheckBox::GetStyleTexture(int nStyle)
{
    return nStyle >= 0 && nStyle < STYLE_COUNT ? kStyles[static_cast<size_t>(nStyle)].pcTexture : nullptr;
}

int cCheckBox::GetStyleCellHeight(int nStyle)
{
    return nStyle >= 0 && nStyle < STYLE_COUNT ? kStyles[static_cast<size_t>(nStyle)].nCellHeight : 0;
}

const wchar_t* cCheckBox::GetStyleWord(int nStyle)
{
    return nStyle >= 0 && nStyle < STYLE_COUNT ? kStyles[static_cast<size_t>(nStyle)].pcWord : nullptr;
}

void cCheckBox::Init(cWindow* pParent, int x, int y, int nWidth, int nHeight, const char* pcFile, bool bScale)
{
    cSprite::Init(pParent, x, y, nWidth, nHeight, pcFile, bScale, 1.0f, 1.0f, 1.0f, true);
    m_nLastDrawnState = LAST_DRAWN_NONE;
    m_nState = STATE_NORMAL;
    m_bPressed = false;
    m_bArmed = false;
}

void cCheckBox::InitType(cWindow* pParent, int x, int y, int nWidth, int nHeight, int nStyle,
                         cText::sTEXTINFO* pInfo, bool bScale)
{
    if (nWidth == 0 && nHeight == 0) {
        const CsPoint kSize = cButton::GetDefaultButtonSize();
        nWidth = kSize.x;
        nHeight = kSize.y;
    }
    if (pInfo != nullptr) {
        // For the styles that have a word, it replaces the text already in the caller's record,
        // including the text given to InitTypeString, and it stays there afterwards. This must
        // happen before SetTextInfo builds the label from the record.
        if (const wchar_t* pcWord = GetStyleWord(nStyle))
            pInfo->SetText(TranslateKorToEng(pcWord));
    }
    if (const char* pcTexture = GetStyleTexture(nStyle)) {
        cSprite::Init(pParent, x, y, nWidth, nHeight, pcTexture, bScale, 1.0f, 1.0f, 1.0f, true);
        SetTexToken(0, GetStyleCellHeight(nStyle));
    } else {
        // No quad: only the place, which the label is made relative to.
        cWindow::Init(pParent, x, y, nWidth, nHeight, bScale);
    }
    // Comes after either Init because the label is placed from m_ptSize. A null record leaves the
    // box without a label.
    SetTextInfo(pInfo);
    m_nLastDrawnState = LAST_DRAWN_NONE;
    m_nState = STATE_NORMAL;
    m_bPressed = false;
}

void cCheckBox::InitTypeString(cWindow* pParent, int x, int y, int nWidth, int nHeight, int nStyle,
                               const wchar_t* pText)
{
    cText::sTEXTINFO& kShared = cButton::GetSharedTextInfo();
    kShared.SetText(pText);
    InitType(pParent, x, y, nWidth, nHeight, nStyle, &kShared, false);
}

void cCheckBox::SetTexToken(int nCellWidth, int nCellHeight)
{
    const float c = nCellWidth != 0 ? static_cast<float>(nCellWidth) * m_fInvTexWidth : 0.0f;
    const float d = nCellHeight != 0 ? static_cast<float>(nCellHeight) * m_fInvTexHeight : 0.0f;
    // With cell height 16 on a texture 128 high, d is 0.125: cell 2 runs from 0.25 to 0.375, and
    // the disabled cell from 0.5 to 1. A size of 0 makes these four cells span that whole axis.
    for (int k = 0; k < 4; ++k) {
        const float f = static_cast<float>(k);
        sCELL& kCell = m_akCell[static_cast<size_t>(k)];
        kCell.left = f * c;
        kCell.top = f * d;
        kCell.right = nCellWidth == 0 ? 1.0f : (f + 1.0f) * c;
        kCell.bottom = nCellHeight == 0 ? 1.0f : (f + 1.0f) * d;
    }
    // The disabled cell reaches the texture's right and bottom edge.
    m_akCell[4] = {4.0f * c, 4.0f * d, 1.0f, 1.0f};
}

void cCheckBox::SetTextInfo(cText::sTEXTINFO* pInfo)
{
    // The label is rebuilt on each call, unlike in cButton::SetTextInfo, so a new font or
    // alignment takes effect and null removes the label.
    delete m_pLabel;
    m_pLabel = nullptr;
    if (pInfo == nullptr)
        return;
    // Alignments other than centre and right fall back to the left edge.
    int x = 0;
    if (pInfo->uAlign == cText::ALIGN_CENTER)
        x = m_ptSize.x / 2;
    else if (pInfo->uAlign == cText::ALIGN_RIGHT)
        x = m_ptSize.x;
    // The line box is taken as 1.4 times the font size: a height of 23 with size 9 gives (23 -
    // 12.6) * 0.5 = 5.2, cut to 5.
    const int y = static_cast<int>((m_ptSize.y - pInfo->nFontSize * 1.4) * 0.5);
    m_pLabel = new cText;
    m_pLabel->Init(this, x, y, *pInfo, false);
}

void cCheckBox::SetTextColor(float r, float g, float b)
{
    if (m_pLabel != nullptr)
        m_pLabel->SetColor(r, g, b);
}

void cCheckBox::SetEnable(bool bEnable)
{
    // Checked and disabled share one state field, so either call drops a check, even enabling a
    // box that was already enabled.
    m_nState = bEnable ? STATE_NORMAL : STATE_DISABLED;
}

void cCheckBox::Render()
{
    if (!m_bVisible)
        return;
    // A state outside the cell table keeps the last rectangle on screen and is not recorded as
    // drawn.
    if (m_nState != m_nLastDrawnState && m_nState >= 0 && m_nState < CELL_COUNT) {
        m_nLastDrawnState = m_nState;
        const sCELL& kCell = m_akCell[static_cast<size_t>(m_nState)];
        if (NiScreenElementsData* pData = GetScreenData())
            pData->SetTextures(0, 0, kCell.left, kCell.top, kCell.right, kCell.bottom);
    }
    cSprite::Render();
    if (m_pLabel != nullptr && m_pLabel->GetTexture() != nullptr)
        m_pLabel->Render();
}

void cCheckBox::ResetDevice()
{
    cSprite::ResetDevice();
    if (m_pLabel != nullptr)
        m_pLabel->ResetDevice();
}

int cCheckBox::Update_ForMouse()
{
    if (m_nState == STATE_DISABLED || !m_bVisible)
        return 0;
    switch (CheckMouse()) {
    case CCursor::PRIMARY_DOWN:
        // Marks that a press was seen over the box; a release without this mark is ignored.
        m_bArmed = true;
        if (m_bPressed)
            return 0;
        // A checked box keeps its checked state during the press, and the release below relies on
        // that to tell which way to toggle.
        if (m_nState != STATE_CHECKED)
            m_nState = STATE_PRESSED;
        PlayClickSound();
        m_bPressed = true;
        FireUIEvent(0, nullptr);
        return 2;
    case CCursor::PRIMARY_UP:
        if (!m_bArmed)
            return 0;
        if (m_bPressed) {
            // From unchecked, the press set STATE_PRESSED, so the release gives STATE_CHECKED;
            // from checked, it gives STATE_OVER. The state changes before event 1 fires, so a
            // handler that reads it gets the new value.
            m_nState = m_nState == STATE_CHECKED ? STATE_OVER : STATE_CHECKED;
            FireUIEvent(1, nullptr);
            m_bPressed = false;
            return 4;
        }
        break;
    case CCursor::OUTSIDE:
        if (m_nState != STATE_CHECKED)
            m_nState = STATE_NORMAL;
        // Leaving the box cancels the pending toggle: a press dragged out and back in changes
        // nothing when released.
        m_bArmed = false;
        return 0;
    default:
        break;
    }
    if (m_nState != STATE_CHECKED)
        m_nState = STATE_OVER;
    return 1;
}

void cCheckBox::OnMouseOver()
{
    // The hover hooks leave a checked box alone, because writing over or normal into the single
    // state field would erase the check.
    if (m_nState != STATE_DISABLED && m_nState != STATE_CHECKED)
        m_nState = STATE_OVER;
}

void cCheckBox::OnMouseLeave()
{
    if (m_nState != STATE_DISABLED && m_nState != STATE_CHECKED)
        m_nState = STATE_NORMAL;
}

void cCheckBox::OnMouseDown()
{
    if (m_nState == STATE_DISABLED)
        return;
    m_bPressed = true;
    if (m_nState != STATE_CHECKED)
        m_nState = STATE_PRESSED;
}

void cCheckBox::OnMouseUp()
{
    // Toggles by the same rule as Update_ForMouse but fires no event, so handlers are not told of
    // a change made through this hook.
    if (m_nState != STATE_DISABLED && m_bPressed)
        m_nState = m_nState == STATE_CHECKED ? STATE_OVER : STATE_CHECKED;
}

void cCheckBox::OnMousePressed()
{
    if (m_nState != STATE_DISABLED && m_bPressed && m_nState != STATE_CHECKED)
        m_nState = STATE_PRESSED;
}
