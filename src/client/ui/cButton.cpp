// cButton: building, styles, cells, label, overlay and drawing.
#include "client/ui/cButton.h"

#include "client/ui/cSpriteAni.h"

#include <array>

namespace {

// One built-in look. Only a cell height is stored because InitType cuts the strip with width 0,
// which makes each cell as wide as the texture.
struct sSTYLE
{
    const char* pcTexture;  // below the interface folder; null: label only
    int nCellHeight;
};

// The row index is the style number that callers pass to InitType, so a row inserted in the middle
// renumbers the styles after it.
constexpr std::array<sSTYLE, cButton::STYLE_COUNT> kStyles = {{
    {"System\\Btn_Nor1.tga", 26},                         // 0
    {"System\\Btn_Nor2.tga", 55},                         // 1
    {"System\\Btn_Nor3.tga", 29},                         // 2
    {"System\\Btn_Nor4.tga", 27},                         // 3
    {"System\\Btn_Nor5.tga", 27},                         // 4
    {"System\\Btn_Nor6.tga", 30},                         // 5
    {"System\\Btn_Nor7.tga", 30},                         // 6
    {"System\\Btn_Nor8.tga", 23},                         // 7
    {"System\\Btn_Nor9.tga", 27},                         // 8
    {"System\\Btn_Nor10.tga", 18},                        // 9
    {"System\\Btn_Nor11.tga", 19},                        // 10
    {"System\\Btn_Nor12.tga", 19},                        // 11
    {"System\\Btn_Nor13.tga", 37},                        // 12
    {"System\\Btn_Nor13_R.tga", 37},                      // 13
    {"System\\Btn_Nor14.tga", 47},                        // 14
    {"System\\Btn_Nor15.tga", 26},                        // 15
    {"System\\Btn_Nor16.tga", 31},                        // 16
    {"System\\Btn_Nor17.tga", 42},                        // 17
    {"CharSelect\\BackBT.tga", 54},                       // 18
    {"CharSelect\\CharStartBT.tga", 54},                  // 19
    {"CharSelect\\CharCreateBT.tga", 54},                 // 20
    {"CharSelect\\CharDelBT.tga", 54},                    // 21
    {"System\\Btn_Alpha1.tga", 32},                       // 22
    {"System\\Btn_Alpha2.tga", 32},                       // 23
    {"MiniGame\\Mini_Out.tga", 36},                       // 24
    {"MiniGame\\Mini_Stop.tga", 80},                      // 25
    {"Simple\\simple_is_best_booster_on.tga", 24},        // 26
    {"Simple\\simple_is_best_off.tga", 24},               // 27
    {nullptr, 0},                                         // 28: label only
    {"Encyclopedia\\Encyclopedia_GetItemBtn.tga", 21},    // 29
    {"Exam\\Tablet_Button.tga", 35},                      // 30
    {"TavrikCard\\Card_Vote_Button.tga", 50},             // 31
    {"TavrikCard\\Card_Vote_Number_Button.tga", 36},      // 32
}};
static_assert(kStyles.size() == cButton::STYLE_COUNT);

// Labels are made at this size on every style but the two alpha styles.
constexpr int kLabelFontSize = 8;
constexpr int kAlphaStyle1 = 22;
constexpr int kAlphaStyle2 = 23;

// Strip cell n of the table entries 4 to 11, in order.
constexpr std::array<int, 8> kExtraCells = {1, 2, 0, 3, 4, 5, 6, 7};

// One record serves each InitTypeString call, and cCheckBox borrows it through GetSharedTextInfo.
// Its text is whatever the last such call put there, so it must be set again before each label is
// made.
cText::sTEXTINFO s_kSharedTextInfo;

// The label's x offset for the record's alignment (left, centre, right); -1 for any other.
int AlignedX(uint32_t uAlign, int nWidth)
{
    switch (uAlign) {
    case cText::ALIGN_LEFT:
        return 0;
    case cText::ALIGN_CENTER:
        return nWidth / 2;
    case cText::ALIGN_RIGHT:
        return nWidth;
    default:
        return -1;
    }
}

// The label's y: the text's line box (1.4 times the point size) centred in the height, truncated.
int CentredLabelY(int nHeight, int nFontSize)
{
    // A 26 pixel button with size 8 text gives (26 - 11.2) * 0.5 = 7.4, so y is 7. Text taller
    // than the button gives a negative y: height 10 with size 9 gives -1.3, cut to -1.
    return static_cast<int>((nHeight - nFontSize * 1.4) * 0.5);
}

} // namespace

cButton::~cButton()
{
    delete m_pLabel;
    delete m_pAnimation;
}

void cButton::Delete()
{
    // The pointers are set to null after the deletes because the object lives on: the destructor,
    // a second Delete or a later Render must not touch the old label or overlay.
    cSprite::Delete();
    delete m_pLabel;
    m_pLabel = nullptr;
    delete m_pAnimation;
    m_pAnimation = nullptr;
}

const char* cButton::GetStyleTexture(int nStyle)
{
    // An index outside the table answers like style 28, with no texture, so InitType builds a
    // label-only button for it instead of reading past the array.
    if (nStyle < 0 || nStyle >= STYLE_COUNT)
        return nullptr;
    return kStyles[static_cast<size_t>(nStyle)].pcTexture;
}

int cButton::GetStyleCellHeight(int nStyle)
{
    if (nStyle < 0 || nStyle >= STYLE_COUNT)
        return 0;
    return kStyles[static_cast<size_t>(nStyle)].nCellHeight;
}

void cButton::InitSharedTextInfo()
{
    // InitTypeString changes only the text of this record, so font, colour and alignment have to
    // be filled in here before the first button is built that way.
    s_kSharedTextInfo.InitDefaultFont(9, 0.98f, 0.98f, 0.98f);
    s_kSharedTextInfo.uAlign = cText::ALIGN_CENTER;
}

cText::sTEXTINFO& cButton::GetSharedTextInfo()
{
    return s_kSharedTextInfo;
}

void cButton::Init(cWindow* pParent, int x, int y, int nWidth, int nHeight, const char* pcFile, bool bScale)
{
    // No cells are cut here. On a new button each cell still covers the whole texture until
    // SetTexToken is called, which must come after this because it uses the texture's size.
    cSprite::Init(pParent, x, y, nWidth, nHeight, pcFile, bScale, 1.0f, 1.0f, 1.0f, true);
    // LAST_DRAWN_NONE is 12, which equals none of the four states, so the first Render sees a
    // change and applies a cell.
    m_nLastDrawnState = LAST_DRAWN_NONE;
    m_nState = STATE_NORMAL;
    m_bPressed = false;
    m_bLocked = false;
    m_bHoverSeen = false;
}

void cButton::InitType(cWindow* pParent, int x, int y, int nWidth, int nHeight, int nStyle, cText::sTEXTINFO* pInfo,
                       bool bScale, int nLabelX, int nLabelY)
{
    // The default size is used only when both values are 0; a width of 0 with a height of 30 is
    // passed on unchanged.
    if (nWidth == 0 && nHeight == 0) {
        const CsPoint kSize = GetDefaultButtonSize();
        nWidth = kSize.x;
        nHeight = kSize.y;
    }
    if (const char* pcTexture = GetStyleTexture(nStyle)) {
        cSprite::Init(pParent, x, y, nWidth, nHeight, pcTexture, bScale, 1.0f, 1.0f, 1.0f, true);
        // Has to follow the sprite's Init, since the cell edges are computed from the inverse size
        // of the texture in use.
        SetTexToken(0, GetStyleCellHeight(nStyle));
    } else {
        // No quad: only the place, which the label is made relative to.
        cWindow::Init(pParent, x, y, nWidth, nHeight, bScale);
    }
    m_nStyle = nStyle;

    if (pInfo != nullptr) {
        const int nAligned = AlignedX(pInfo->uAlign, nWidth);
        // An unknown alignment comes back as -1 and counts as offset 0 here, so the label is still
        // made; SetTextInfo makes none in that case. With width 76, centred text and nLabelX 5,
        // the label's x is 5 + 38 = 43.
        const int nLabelLeft = nLabelX + (nAligned > 0 ? nAligned : 0);
        // The record belongs to the caller and may be the shared one, so its font size is swapped
        // only while the label is made and then put back. Without the restore, the size 9 of the
        // shared record would turn into 8 after the first button.
        const int nSavedSize = pInfo->nFontSize;
        if (nStyle != kAlphaStyle1 && nStyle != kAlphaStyle2)
            pInfo->nFontSize = kLabelFontSize;
        // A label y of 0 means centred, so 0 cannot be used to ask for the top edge. The centring
        // uses the size set just above, not the caller's.
        const int nLabelTop = nLabelY != 0 ? nLabelY : CentredLabelY(nHeight, pInfo->nFontSize);
        MakeLabel(nLabelLeft, nLabelTop, *pInfo);
        pInfo->nFontSize = nSavedSize;
    }

    m_nLastDrawnState = LAST_DRAWN_NONE;
    m_nState = STATE_NORMAL;
    m_bPressed = false;
    m_bLocked = false;
}

void cButton::InitTypeString(cWindow* pParent, int x, int y, int nWidth, int nHeight, int nStyle,
                             const wchar_t* pText, bool bScale, int nLabelX, int nLabelY)
{
    s_kSharedTextInfo.SetText(pText);
    InitType(pParent, x, y, nWidth, nHeight, nStyle, &s_kSharedTextInfo, bScale, nLabelX, nLabelY);
}

void cButton::MakeLabel(int x, int y, const cText::sTEXTINFO& kInfo)
{
    // Dropping the old label first lets a button be built again with InitType without leaking the
    // label it had.
    delete m_pLabel;
    m_pLabel = new cText;
    m_pLabel->Init(this, x, y, kInfo, false);
}

void cButton::SetTexToken(int nCellWidth, int nCellHeight)
{
    // A size of 0 gives a step of 0 and a far edge of 1, so the cell spans that whole axis. With
    // cell height 32 on a texture 128 high, d is 0.25 and cell 2 runs from 0.5 to 0.75 down the
    // texture and from 0 to 1 across it.
    const float c = nCellWidth != 0 ? static_cast<float>(nCellWidth) * m_fInvTexWidth : 0.0f;
    const float d = nCellHeight != 0 ? static_cast<float>(nCellHeight) * m_fInvTexHeight : 0.0f;
    const auto StripCell = [&](int n) {
        const float k = static_cast<float>(n);
        sCELL kCell;
        kCell.left = k * c;
        kCell.top = k * d;
        kCell.right = nCellWidth == 0 ? 1.0f : (k + 1.0f) * c;
        kCell.bottom = nCellHeight == 0 ? 1.0f : (k + 1.0f) * d;
        return kCell;
    };
    for (int k = 0; k < 3; ++k)
        m_akCell[static_cast<size_t>(k)] = StripCell(k);
    // The disabled cell reaches the texture's right and bottom edge.
    m_akCell[3] = StripCell(3);
    // With height 26 on a texture 128 high, this cell starts at 78 / 128 = 0.609 and ends at 1,
    // where a plain strip cell would end at 0.8125.
    m_akCell[3].right = 1.0f;
    m_akCell[3].bottom = 1.0f;
    // The four named states use entries 0 to 3; Render reaches these only when SetState was given
    // a number from 4 to 11. State 6, for example, draws kExtraCells[2], which is strip cell 0.
    for (size_t i = 0; i < kExtraCells.size(); ++i)
        m_akCell[4 + i] = StripCell(kExtraCells[i]);
}

void cButton::ChangeTexture(const char* pcFile, int nCellWidth, int nCellHeight)
{
    // The texture is changed first because the cells below are fractions of the new texture's
    // size.
    cSprite::ChangeTexture(pcFile, true);
    SetTexToken(nCellWidth, nCellHeight);
}

void cButton::SetEnable(bool bEnable)
{
    if (!bEnable)
        m_nState = STATE_DISABLED;
    else if (!m_bLocked)
        m_nState = STATE_NORMAL;
}

// The lock makes Update_ForMouse return 0 before it looks at the cursor, so neither UI event fires
// from there until ReleasePressLock.
void cButton::SetPressLock()
{
    m_nState = STATE_PRESSED;
    PlayClickSound();
    m_bLocked = true;
}

void cButton::ReleasePressLock()
{
    m_nState = STATE_NORMAL;
    m_bLocked = false;
}

void cButton::SetOverLook(bool bOverLook)
{
    m_bOverLook = bOverLook;
    m_nState = STATE_NORMAL;
    m_nLastDrawnState = STATE_OVER;
}

void cButton::SetTextInfo(cText::sTEXTINFO* pInfo)
{
    if (pInfo == nullptr)
        return;
    // An existing label is given only the new text; a different alignment, font size or colour in
    // the record has no effect on it. A label made here uses the record's own font size, not the
    // fixed 8 of InitType.
    if (m_pLabel == nullptr) {
        const int x = AlignedX(pInfo->uAlign, m_ptSize.x);
        if (x < 0)
            return;
        MakeLabel(x, CentredLabelY(m_ptSize.y, pInfo->nFontSize), *pInfo);
    }
    m_pLabel->SetText(pInfo->GetText());
}

void cButton::SetText(const wchar_t* pText)
{
    if (m_pLabel != nullptr)
        m_pLabel->SetText(pText);
}

void cButton::SetTextColor(float r, float g, float b)
{
    if (m_pLabel != nullptr)
        m_pLabel->SetColor(r, g, b);
}

void cButton::SetTextPos(int x, int y)
{
    // The label's position is relative to the button, so the button's client origin is taken off:
    // point (238, 107) on a button at (200, 100) becomes (38, 7).
    if (m_pLabel != nullptr)
        m_pLabel->SetPos(x - m_ptClient.x, y - m_ptClient.y);
}

void cButton::SetAnimation(int x, int y, int nWidth, int nHeight, const char* pcName, const char* pcExtension,
                           int nFrameCount, bool bScale, int nCellWidth, int nCellHeight, int nSource,
                           int nCellsPerRow)
{
    delete m_pAnimation;
    m_pAnimation = new cSpriteAni;
    m_pAnimation->Init(cSpriteAni::PLAY_LOOP, this, x, y, nWidth, nHeight, pcName, pcExtension, nFrameCount, bScale,
                       nCellWidth, nCellHeight, nSource, nCellsPerRow);
}

void cButton::SetAniFrameTime(float fSeconds)
{
    // Must come after SetAnimation, and again after each later SetAnimation, because that call
    // replaces the animation object.
    if (m_pAnimation == nullptr)
        return;
    m_pAnimation->SetFrameTime(fSeconds);
    m_pAnimation->SetTimer(fSeconds);
}

void cButton::SetStateMask(int nState, bool bOnly)
{
    // Keeps the shift inside the 32 bits of the mask. The mask starts at 15, which shows the
    // overlay in all four states; bOnly with state 1 leaves 15 & 2 = 2, so it shows only under the
    // mouse. A further bOnly with state 2 leaves 2 & 4 = 0, which hides it.
    if (nState < 0 || nState >= 32)
        return;
    const uint32_t uBit = 1u << nState;
    if (bOnly)
        m_uStateMask &= uBit;
    else
        m_uStateMask |= uBit;
}

void cButton::Update(float* pfElapsed)
{
    if (m_pAnimation != nullptr)
        m_pAnimation->Update(pfElapsed);
}

void cButton::ResetDevice()
{
    cSprite::ResetDevice();
    if (m_pLabel != nullptr)
        m_pLabel->ResetDevice();
    if (m_pAnimation != nullptr)
        m_pAnimation->ResetDevice();
}

void cButton::ApplyCell(int nIndex)
{
    // A state without a cell leaves the last texture rectangle in place instead of indexing past
    // the array.
    if (nIndex < 0 || nIndex >= CELL_COUNT)
        return;
    const sCELL& kCell = m_akCell[static_cast<size_t>(nIndex)];
    if (NiScreenElementsData* pData = GetScreenData())
        pData->SetTextures(0, 0, kCell.left, kCell.top, kCell.right, kCell.bottom);
}

void cButton::Render()
{
    if (!m_bVisible)
        return;
    // The texture rectangle is written only when the state differs from the last one drawn. With
    // the over look set, the over cell is used whatever the state is, disabled included.
    if (m_nState != m_nLastDrawnState) {
        m_nLastDrawnState = m_nState;
        ApplyCell(m_bOverLook ? STATE_OVER : m_nState);
    }
    cSprite::Render();
    if (m_pLabel != nullptr)
        m_pLabel->Render();
    if (m_pAnimation != nullptr && m_nState >= 0 && m_nState < 32 && (m_uStateMask & (1u << m_nState)) != 0)
        m_pAnimation->Render();
    // Must stay after the overlay test, which needs the state of this frame. The next mouse pass
    // has to set over or pressed again, or the button is drawn normal.
    if (m_nState != STATE_DISABLED)
        m_nState = STATE_NORMAL;
}
