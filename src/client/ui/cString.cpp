/*
 * Lays out one line of mixed elements, such as texts, sprites, icons, check boxes, buttons and
 * money displays, kept in drawing order. The Add methods fill an element, usually taken from a
 * pool, and pass it to Append, which puts it at the end and grows the line's width and height.
 * Render and Update_ForMouse walk the list with the same steps across, so both need the same
 * starting point for clicks to match the picture. Delete empties the line and gives the elements
 * back, after which pointers returned by the Add methods must not be used.
 */
#include "client/ui/cString.h"

#include "client/ui/IRichTextHost.h"
#include "client/ui/cButton.h"
#include "client/ui/cCheckBox.h"
#include "client/ui/cImage.h"
#include "client/ui/cProgressBar.h"
#include "client/ui/cSprite.h"

#include <algorithm>
#include <cwchar>

namespace {

// Takes from a pool, making the pools first when start-up has not (tools and tests that draw a line
// before the global initialisation).
template <class T> T* TakeFrom(cBlockPool<T>*& pPool)
{
    // pPool refers to the global pointer itself, so the pool made by CreateElementPools is seen in
    // the return below; a copy of the pointer would still be null.
    if (pPool == nullptr)
        cString::CreateElementPools();
    return pPool->Take();
}

template <class T> void GiveTo(cBlockPool<T>* pPool, cString::sELEMENT* pElement)
{
    // The cast is unchecked: T has to be the element's real type, which the switch in Delete
    // ensures through GetType.
    if (pPool != nullptr)
        pPool->Give(static_cast<T*>(pElement));
}

// Half the width, rounded down for sizes of 0 or more: 5 gives 2.5001 and so 2, and 4 gives 2.
int CentreShift(int nWidth) { return static_cast<int>(nWidth * 0.5 + 0.0001); }

} // namespace

cString::cString()
{
    std::fill(std::begin(m_anTag), std::end(m_anTag), NO_TAG);
}

cString::~cString() { Delete(); }

void cString::OnMouseOver()
{
    for (sELEMENT* pElement : m_kElements)
        pElement->OnMouseOver();
}

void cString::OnMouseLeave()
{
    for (sELEMENT* pElement : m_kElements)
        pElement->OnMouseLeave();
}

void cString::OnMouseDown()
{
    for (sELEMENT* pElement : m_kElements)
        pElement->OnMouseDown();
}

void cString::OnMouseUp()
{
    for (sELEMENT* pElement : m_kElements)
        pElement->OnMouseUp();
}

void cString::OnMousePressed()
{
    for (sELEMENT* pElement : m_kElements)
        pElement->OnMousePressed();
}

void cString::SetOverLook(bool bOverLook)
{
    for (sELEMENT* pElement : m_kElements)
        pElement->SetOverLook(bOverLook);
}

void cString::Delete()
{
    for (sELEMENT* pElement : m_kElements) {
        // The element lets go of its contents before its block returns to the pool, where the next
        // line may take it.
        pElement->Delete();
        // Each kind must go back to the pool it was taken from. A new pooled kind needs its own
        // case here, or the default branch would call delete on a pool block.
        switch (pElement->GetType()) {
        case TEXT: GiveTo(g_pTextElementPool, pElement); break;
        case SPRITE: GiveTo(g_pSpriteElementPool, pElement); break;
        case ICON: GiveTo(g_pIconElementPool, pElement); break;
        case IMAGE: GiveTo(g_pImageElementPool, pElement); break;
        case CHECKBOX: GiveTo(g_pCheckBoxElementPool, pElement); break;
        case DATA_STR: GiveTo(g_pDataStrElementPool, pElement); break;
        case BUTTON: GiveTo(g_pButtonElementPool, pElement); break;
        case PROGRESS: GiveTo(g_pProgressElementPool, pElement); break;
        default: delete pElement; break;  // unpooled kinds are made for the one use
        }
    }
    m_kElements.clear();
    // Sizes, tags and owner data are cleared too, so the same object can be filled again as a new
    // line.
    m_nWidth = m_nHeight = 0;
    std::fill(std::begin(m_anTag), std::end(m_anTag), NO_TAG);
    m_pOwnerData = nullptr;
}

void cString::Append(sELEMENT* pElement, int nGrowX, int nHeight)
{
    m_kElements.push_back(pElement);
    // Widths add up along the line, while the height is that of the tallest element: heights 12,
    // 20 and 16 give 20. From here on the list holds the element until Delete.
    m_nWidth += nGrowX;
    m_nHeight = std::max(m_nHeight, nHeight);
}

cString::sTEXT* cString::TakeText(const cText::sTEXTINFO& kInfo, int nOffsetX, int nOffsetY,
                                  NiStencilProperty* pStencil, bool bKeepOffsets)
{
    sTEXT* pText = TakeFrom(g_pTextElementPool);
    if (pStencil != nullptr)
        pText->m_kText.InitStencil(nullptr, 0, 0, kInfo, true, pStencil);
    else
        pText->m_kText.Init(nullptr, 0, 0, kInfo, true);
    // The size can be read only after the text is initialised, since it depends on the string and
    // the font.
    pText->m_nWidth = pText->m_kText.GetWidth();
    pText->m_nHeight = pText->m_kText.GetHeight();
    // When the offsets are kept, the values already in the element stay, and the one across still
    // counts in the growth below.
    if (!bKeepOffsets) {
        pText->m_nOffsetX = nOffsetX;
        pText->m_nOffsetY = nOffsetY;
    }
    // The line grows by the text and its offset, so a text 40 wide with offset 5 adds 45. The
    // offset down does not add to the height.
    Append(pText, pText->m_nWidth + pText->m_nOffsetX, pText->m_nHeight);
    return pText;
}

cString::sTEXT* cString::AddText(const cText::sTEXTINFO* pInfo, int nOffsetX, int nOffsetY)
{
    // Without text information nothing is added, so callers must be ready for a null result.
    if (pInfo == nullptr)
        return nullptr;
    return TakeText(*pInfo, nOffsetX, nOffsetY, nullptr, false);
}

cString::sTEXT* cString::AddTextStencil(NiStencilProperty* pStencil, const cText::sTEXTINFO* pInfo, int nOffsetX,
                                        int nOffsetY)
{
    if (pInfo == nullptr)
        return nullptr;
    return TakeText(*pInfo, nOffsetX, nOffsetY, pStencil, false);
}

cString::sTEXT* cString::AddTextPlain(const cText::sTEXTINFO* pInfo)
{
    if (pInfo == nullptr)
        return nullptr;
    return TakeText(*pInfo, 0, 0, nullptr, true);
}

void cString::AddBlank(int n)
{
    cText::sTEXTINFO kSpace;
    kSpace.InitDefaultFont(9, 0.98f, 0.98f, 0.98f);
    kSpace.SetText(L" ");
    // The space has a width and height of its own, so the line grows by that width as well as by
    // n: a space 4 wide with n 10 adds 14.
    AddTextPlain(&kSpace);
    m_kElements.front()->m_nWidth += n;
    m_nWidth += n;
}

void cString::TailAddSizeX(int n)
{
    // An empty line has no last element to widen, so a blank is made to carry the width.
    if (m_kElements.empty()) {
        AddBlank(n);
        return;
    }
    // Widening the last element moves whatever is added later to the right. The line's total is
    // changed with it, since nothing recomputes it on its own.
    m_kElements.back()->m_nWidth += n;
    m_nWidth += n;
}

cString::sSPRITE* cString::AddSprite(cSprite* pControl, int nOffsetX, int nOffsetY, int nWidth, int nHeight)
{
    sSPRITE* pSprite = TakeFrom(g_pSpriteElementPool);
    // One nonzero value is enough to use the given size on both axes, so 32 by 0 gives a height of
    // 0 and not the control's own. With both 0 the control's size is taken, or 0 by 0 for a null
    // control.
    pSprite->m_bSized = (nWidth != 0 || nHeight != 0) ? 1 : 0;
    const CsPoint kSize = pControl != nullptr ? pControl->GetSize() : CsPoint{};
    pSprite->m_nWidth = pSprite->m_bSized != 0 ? nWidth : kSize.x;
    pSprite->m_nHeight = pSprite->m_bSized != 0 ? nHeight : kSize.y;
    pSprite->m_nOffsetX = nOffsetX;
    pSprite->m_nOffsetY = nOffsetY;
    pSprite->m_pControl = pControl;
    // Here the offset down counts in the line's height, unlike for texts, icons and images.
    Append(pSprite, pSprite->m_nWidth + nOffsetX, pSprite->m_nHeight + nOffsetY);
    return pSprite;
}

cString::sPROGRESS* cString::AddProgress(cProgressBar* pControl, int nOffsetX, int nOffsetY, int nWidth,
                                         int nHeight)
{
    sPROGRESS* pProgress = TakeFrom(g_pProgressElementPool);
    // Same size rule as in AddSprite: the given size if either value is nonzero, otherwise the
    // bar's own.
    pProgress->m_bSized = (nWidth != 0 || nHeight != 0) ? 1 : 0;
    const CsPoint kSize = pControl != nullptr ? pControl->GetSize() : CsPoint{};
    pProgress->m_nWidth = pProgress->m_bSized != 0 ? nWidth : kSize.x;
    pProgress->m_nHeight = pProgress->m_bSized != 0 ? nHeight : kSize.y;
    pProgress->m_nOffsetX = nOffsetX;
    pProgress->m_nOffsetY = nOffsetY;
    pProgress->m_pProgress = pControl;
    Append(pProgress, pProgress->m_nWidth + nOffsetX, pProgress->m_nHeight + nOffsetY);
    return pProgress;
}

cString::sICON* cString::AddIconKeepPos(int nWidth, int nHeight, int nKind, int nIndex, int nSubIndex,
                                        int nOffsetX, int nOffsetY)
{
    sICON* pIcon = TakeFrom(g_pIconElementPool);
    // The space taken in the line and the size drawn start out equal but are separate fields, so
    // one can be changed later without the other.
    pIcon->m_nWidth = pIcon->m_nDrawWidth = nWidth;
    pIcon->m_nHeight = pIcon->m_nDrawHeight = nHeight;
    pIcon->m_fAlpha = 1.0f;
    pIcon->SetIcon(nKind, nIndex, nSubIndex, 0);
    pIcon->m_nOffsetX = nOffsetX;
    pIcon->m_nOffsetY = nOffsetY;
    Append(pIcon, nWidth + nOffsetX, nHeight);
    return pIcon;
}

cString::sICON* cString::AddIcon(int nWidth, int nHeight, int nKind, int nIndex, int nSubIndex, int nOffsetX,
                                 int nOffsetY)
{
    sICON* pIcon = AddIconKeepPos(nWidth, nHeight, nKind, nIndex, nSubIndex, nOffsetX, nOffsetY);
    // Clears the remembered position that AddIconKeepPos leaves alone, so a value from the block's
    // earlier use cannot carry over.
    pIcon->m_ptLast = {};
    return pIcon;
}

cString::sIMAGE* cString::InsertImage(cImage* pImage, int nCell, int nOffsetX, int nOffsetY, int nDrawWidth,
                                      int nDrawHeight)
{
    sIMAGE* pElement = TakeFrom(g_pImageElementPool);
    // The place in the line comes from the image's own size. The draw size is only stored, so a 16
    // pixel image with a draw width of 32 still takes 16.
    const CsPoint kSize = pImage != nullptr ? pImage->GetSize() : CsPoint{};
    pElement->m_nWidth = kSize.x;
    pElement->m_nHeight = kSize.y;
    pElement->m_pImage = pImage;
    pElement->m_nCell = nCell;
    pElement->m_nOffsetX = nOffsetX;
    pElement->m_nOffsetY = nOffsetY;
    pElement->m_nDrawWidth = nDrawWidth;
    pElement->m_nDrawHeight = nDrawHeight;
    Append(pElement, kSize.x + nOffsetX, kSize.y);
    return pElement;
}

cString::sCHECKBOX* cString::AddCheckBox(const char* pcTexture, bool bChecked, int nCellWidth, int nCellHeight,
                                         int nWidth, int nHeight, int nOffsetX, int nOffsetY)
{
    // The check box is made here without a parent, and the element keeps the only pointer to it.
    // Its position of 0, 0 does not matter yet, as Update_ForMouse moves it into place before
    // testing it.
    auto* pCheckBox = new cCheckBox;
    pCheckBox->Init(nullptr, 0, 0, nWidth, nHeight, pcTexture, false);
    pCheckBox->SetTexToken(nCellWidth, nCellHeight);
    pCheckBox->SetCheck(bChecked);

    sCHECKBOX* pElement = TakeFrom(g_pCheckBoxElementPool);
    pElement->m_pCheckBox = pCheckBox;
    pElement->m_nOffsetX = nOffsetX;
    pElement->m_nOffsetY = nOffsetY;
    pElement->m_nWidth = nWidth;
    pElement->m_nHeight = nHeight;
    Append(pElement, nWidth + nOffsetX, nHeight);
    return pElement;
}

cString::sMONEYIF* cString::AddMoneyIF(int nKind, int64_t nAmount, float r, float g, float b, int nAlign,
                                       int nPointSize, int nOffsetX, int nOffsetY, uint8_t bBox,
                                       CUSTOMDATA* pUserData, int nIconItem)
{
    UI::sMONEY_DISPLAY kDisplay;
    kDisplay.nKind = nKind;
    kDisplay.nAmount = nAmount;
    kDisplay.afColor[0] = r;
    kDisplay.afColor[1] = g;
    kDisplay.afColor[2] = b;
    kDisplay.nAlign = nAlign;
    kDisplay.nPointSize = nPointSize;
    kDisplay.bBox = bBox;
    kDisplay.pUserData = pUserData;
    kDisplay.nIconItem = nIconItem;
    return AppendMoney(kDisplay, nOffsetX, nOffsetY, false);
}

cString::sMONEYIF* cString::AddMoneyIF(int nExchangeKey, const std::vector<int32_t>& kParts,
                                       const std::vector<int32_t>& kItems)
{
    // Both lists must have entries; otherwise no display is requested and the line stays as it
    // was.
    if (kParts.empty() || kItems.empty())
        return nullptr;
    constexpr int kCurrencyOffsetX = 115;
    constexpr int kCurrencyOffsetY = 35;
    UI::sMONEY_DISPLAY kDisplay;
    kDisplay.nKind = nExchangeKey;
    kDisplay.bCurrency = true;
    kDisplay.kParts = kParts;
    kDisplay.kItems = kItems;
    return AppendMoney(kDisplay, kCurrencyOffsetX, kCurrencyOffsetY, true);
}

cString::sMONEYIF* cString::AppendMoney(UI::sMONEY_DISPLAY& kDisplay, int nOffsetX, int nOffsetY, bool bPerPart)
{
    // The host creates the window, and the sizes in kDisplay are read only after this call.
    // Without a window no element is added.
    cWindow* pDisplay = UI::GetRichTextHost().CreateMoneyDisplay(kDisplay);
    if (pDisplay == nullptr)
        return nullptr;
    // Made with new rather than taken from a pool, which is why Delete frees this kind in its
    // default branch.
    sMONEYIF* pMoney = new sMONEYIF;
    pMoney->m_pDisplay = pDisplay;
    pMoney->m_nWidth = kDisplay.nWidth;
    pMoney->m_nHeight = kDisplay.nHeight;
    pMoney->m_nOffsetX = nOffsetX;
    pMoney->m_nOffsetY = nOffsetY;
    int nGrowth = 0;
    // The offset counts once for each part: part widths 30 and 40 with offset 115 give 145 + 155 =
    // 300. The element's own width stays kDisplay.nWidth, so only the line's total grows by this
    // sum.
    if (bPerPart) {
        for (int nWidth : kDisplay.kPartWidths)
            nGrowth += nWidth + nOffsetX;
    } else {
        nGrowth = kDisplay.nWidth + nOffsetX;
    }
    Append(pMoney, nGrowth, kDisplay.nHeight);
    return pMoney;
}

cString::sDATA_STR* cString::AddData(int nValue, const wchar_t* pText, int nTextSize)
{
    sDATA_STR* pElement = TakeFrom(g_pDataStrElementPool);
    // A size of 0 by 0 lets the element carry a value and text in the list without moving its
    // neighbours.
    pElement->m_nWidth = pElement->m_nHeight = 0;
    pElement->m_nValue = nValue;
    int nCopy = 0;
    if (pText != nullptr && nTextSize > 0) {
        // Copies at most TEXT_SIZE - 1 characters, which leaves room for the closing zero.
        // nTextSize limits the reading as well, so the source needs no terminator within that
        // length; an earlier zero also ends the copy.
        const int nLimit = std::min(nTextSize, sDATA_STR::TEXT_SIZE - 1);
        while (nCopy < nLimit && pText[nCopy] != 0) {
            pElement->m_szText[nCopy] = pText[nCopy];
            ++nCopy;
        }
    }
    pElement->m_szText[nCopy] = 0;
    Append(pElement, 0, 0);
    return pElement;
}

cString::sBUTTON* cString::AddButton(cButton* pButton, int nData, int nOffsetX, int nOffsetY, int nWidth,
                                     int nHeight, int nLabelOffsetX, int nLabelOffsetY)
{
    sBUTTON* pElement = TakeFrom(g_pButtonElementPool);
    pElement->m_pButton = pButton;
    pElement->m_nData = nData;
    pElement->m_nOffsetX = nOffsetX;
    pElement->m_nOffsetY = nOffsetY;
    // The width and height come from the caller and not from the button, so even a null button
    // takes up its space.
    pElement->m_nWidth = nWidth;
    pElement->m_nHeight = nHeight;
    pElement->m_nLabelOffsetX = nLabelOffsetX;
    pElement->m_nLabelOffsetY = nLabelOffsetY;
    Append(pElement, nWidth + nOffsetX, nHeight);
    return pElement;
}

void cString::MoveLastToFront()
{
    if (m_kElements.empty())
        return;
    // Only the pointer changes place, so the line's width and height stay valid. It is added at
    // the front before the back is removed, since back() has to be read first.
    m_kElements.push_front(m_kElements.back());
    m_kElements.pop_back();
}

void cString::CalMaxSize()
{
    // Recomputes the size from the elements as they are now, for use after their widths or heights
    // were changed directly. Offsets are not counted here, so the result can differ from the total
    // that Append built up.
    m_nWidth = m_nHeight = 0;
    for (const sELEMENT* pElement : m_kElements) {
        m_nWidth += pElement->m_nWidth;
        m_nHeight = std::max(m_nHeight, pElement->m_nHeight);
    }
}

cString::sELEMENT* cString::GetElement(int n) const
{
    if (n < 0)
        return nullptr;
    for (sELEMENT* pElement : m_kElements) {
        // Counts n down while walking, so 0 is the first element and a number past the end falls
        // through to null.
        if (n-- == 0)
            return pElement;
    }
    return nullptr;
}

int cString::GetElementIndex(const sELEMENT* pElement) const
{
    int n = 0;
    for (const sELEMENT* pEach : m_kElements) {
        if (pEach == pElement)
            return n;
        ++n;
    }
    // -1 means the element is not in this line.
    return -1;
}

cString::sELEMENT* cString::FindElementByType(int nType) const
{
    for (sELEMENT* pElement : m_kElements) {
        if (pElement->GetType() == nType)
            return pElement;
    }
    return nullptr;
}

void cString::CollectElements(int nType, std::list<sELEMENT*>& kOut) const
{
    for (sELEMENT* pElement : m_kElements) {
        // Matches are added behind whatever kOut already holds; the list is not cleared first.
        if (pElement->GetType() == nType)
            kOut.push_back(pElement);
    }
}

bool cString::FindText(const wchar_t* pText) const
{
    if (pText == nullptr)
        return false;
    for (const sELEMENT* pElement : m_kElements) {
        if (pElement->GetType() != TEXT)
            continue;
        const auto* pTextElement = static_cast<const sTEXT*>(pElement);
        // The whole text has to match, including upper and lower case; a part of a text is not
        // found.
        if (std::wcscmp(pTextElement->m_kText.GetInfo().GetText(), pText) == 0)
            return true;
    }
    return false;
}

// The first element answers for the line, which fits SetEnable setting them all alike. An empty
// line counts as enabled.
bool cString::IsEnable() const { return m_kElements.empty() || m_kElements.front()->IsEnable(); }

CsPoint cString::GetFirstPos() const { return m_kElements.empty() ? CsPoint{} : m_kElements.front()->GetPos(); }

void cString::SetAlpha(float fAlpha)
{
    for (sELEMENT* pElement : m_kElements)
        pElement->SetAlpha(fAlpha);
}

void cString::SetColor(float r, float g, float b)
{
    for (sELEMENT* pElement : m_kElements)
        pElement->SetColor(r, g, b);
}

void cString::SetEnable(bool bEnable, int nGrey)
{
    for (sELEMENT* pElement : m_kElements)
        pElement->SetEnable(bEnable, nGrey);
}

void cString::ResetDevice()
{
    for (sELEMENT* pElement : m_kElements)
        pElement->ResetDevice();
}

int cString::Render(int x, int y)
{
    for (sELEMENT* pElement : m_kElements) {
        pElement->Render(x, y);
        // The next element starts after this one's width alone; the offset across is not added.
        // The value returned is the y just below the line, so y 100 with a height of 16 gives 116
        // for the line that follows.
        x += pElement->m_nWidth;
    }
    return y + m_nHeight;
}

int cString::RenderAlign(int x, int y, int nAlign)
{
    // Alignment 1 centres the line on x and 2 ends it there; other values start it at x. With x
    // 300 and width 100 the line starts at 250, 200 or 300.
    if (nAlign == 1)
        x -= CentreShift(m_nWidth);
    else if (nAlign == 2)
        x -= m_nWidth;
    return Render(x, y);
}

int cString::RenderStack(int x, int y, int nAlign)
{
    // Alignment 4 centres in both directions, while 1 and 2 work across only.
    if (nAlign == 1 || nAlign == 4)
        x -= CentreShift(m_nWidth);
    else if (nAlign == 2)
        x -= m_nWidth;
    if (nAlign == 4)
        y -= CentreShift(m_nHeight);
    // x does not move on here, so the elements are drawn over each other at one point, later ones
    // on top. The result is the y used for drawing, not the y below as in Render.
    for (sELEMENT* pElement : m_kElements)
        pElement->Render(x, y);
    return y;
}

cString::sELEMENT* cString::Update_ForMouse(int x, int y, sELEMENT** ppOut)
{
    for (sELEMENT* pElement : m_kElements) {
        int nResult = 0;
        if (pElement->GetType() == CHECKBOX) {
            auto* pCheck = static_cast<sCHECKBOX*>(pElement);
            if (pCheck->m_pCheckBox != nullptr) {
                // The control is moved to where the line puts it before it tests the mouse, so x
                // and y must be the line's real left edge, after alignment.
                pCheck->m_pCheckBox->SetPos(x + pCheck->m_nOffsetX, y + pCheck->m_nOffsetY);
                nResult = pCheck->m_pCheckBox->Update_ForMouse();
            }
        } else if (pElement->GetType() == BUTTON) {
            auto* pButton = static_cast<sBUTTON*>(pElement);
            if (pButton->m_pButton != nullptr) {
                pButton->m_pButton->SetPos(x + pButton->m_nOffsetX, y + pButton->m_nOffsetY);
                nResult = pButton->m_pButton->Update_ForMouse();
            }
        }
        // The first control that reports anything ends the walk, and those after it are not
        // updated in this call. ppOut receives that element for any nonzero result, while the
        // return value names it only for result 4. With no result ppOut is left untouched, so the
        // caller should clear it beforehand.
        if (nResult != 0) {
            if (ppOut != nullptr)
                *ppOut = pElement;
            return nResult == 4 ? pElement : nullptr;
        }
        x += pElement->m_nWidth;
    }
    return nullptr;
}

cString::sELEMENT* cString::FindElementAt(const CsPoint& kPoint) const
{
    for (sELEMENT* pElement : m_kElements) {
        // Uses each element's own rectangle instead of a line position passed in. Where rectangles
        // overlap, the earlier element wins.
        if (pElement->GetRect().PtInRect(kPoint))
            return pElement;
    }
    return nullptr;
}
