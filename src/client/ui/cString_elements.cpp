// The element types of a rich-text line: what each draws, forwards and answers.
#include "client/ui/cString.h"

#include "client/ui/cButton.h"
#include "client/ui/cCheckBox.h"
#include "client/ui/cImage.h"
#include "client/ui/cProgressBar.h"
#include "client/ui/cIcon.h"
#include "client/ui/cSprite.h"

namespace {

// Colour components run from 0 to 1, so this is the byte value 189 on that scale, about 0.74.
constexpr float kDisabledGrey = 189.0f / 255.0f;

// Both helpers answer a missing control with a default value, so the position and rectangle
// getters below need no null test of their own.
CsPoint ClientOf(const cWindow* pControl)
{
    return pControl != nullptr ? pControl->GetClient() : CsPoint{};
}

CsRect RectOf(const cWindow* pControl)
{
    return pControl != nullptr ? pControl->GetRect() : CsRect{};
}

// Takes the pointer by reference so that the element's own member becomes null. A second call then
// does nothing, which lets an element's Delete run more than once. The control's Delete runs
// first, while the object is still whole.
template <class T> void DeleteControl(T*& pControl)
{
    if (pControl == nullptr)
        return;
    pControl->Delete();
    delete pControl;
    pControl = nullptr;
}

} // namespace

// --- the base ---

void cString::sELEMENT::SetEnable(bool bEnable, int nGrey)
{
    // Enabling paints the element black whatever colour it had before. Disabling paints it grey
    // only for an nGrey other than 0 and INT_MAX; with either of those two the current colour
    // stays and just the flag changes.
    m_bEnable = bEnable ? 1 : 0;
    if (bEnable)
        SetColor(0.0f, 0.0f, 0.0f);
    else if (nGrey != 0 && nGrey != INT_MAX)
        SetColor(kDisabledGrey, kDisabledGrey, kDisabledGrey);
}

// --- text ---

void cString::sTEXT::Delete()
{
    // Visibility, the enable flag, size and offsets are all reset along with the text, so nothing
    // of the old content shows up if the element is filled again.
    m_kText.SetVisible(true);
    m_kText.Delete();
    m_bEnable = 1;
    m_nWidth = m_nHeight = 0;
    m_nOffsetX = m_nOffsetY = 0;
}

void cString::sTEXT::Render(int x, int y) { m_kText.RenderAt(x + m_nOffsetX, y + m_nOffsetY); }
void cString::sTEXT::RenderClip(int x, int y) { m_kText.RenderClip(x, y); }
void cString::sTEXT::SetAlpha(float fAlpha) { m_kText.SetAlpha(fAlpha); }
void cString::sTEXT::SetColor(float r, float g, float b) { m_kText.SetColor(r, g, b); }
void cString::sTEXT::ResetDevice() { m_kText.ResetDevice(); }
void cString::sTEXT::SetVisible(bool bVisible) { m_kText.SetVisible(bVisible); }
void cString::sTEXT::SetText(const wchar_t* pText) { m_kText.SetText(pText); }
void cString::sTEXT::SetTextWidth(const wchar_t* pText, int nWidth) { m_kText.SetText(pText, nWidth); }

// --- sprite ---

void cString::sSPRITE::Delete()
{
    m_bEnable = 1;
    // A nonzero m_nDeleteControl means the element owns the sprite and must free it; otherwise the
    // sprite belongs to someone else and only the pointer is dropped. Both members are cleared
    // afterwards, so ownership can't carry over to the next sprite.
    if (m_nDeleteControl != 0)
        DeleteControl(m_pControl);
    m_nDeleteControl = 0;
    m_pControl = nullptr;
}

void cString::sSPRITE::Render(int x, int y)
{
    // Stored before the null test, so the last position is kept up to date even without a sprite.
    // With x = 10 and an offset of 3 it becomes 13.
    m_ptLast = {x + m_nOffsetX, y + m_nOffsetY};
    if (m_pControl == nullptr)
        return;
    // A sized element stretches the sprite to its own width and height; otherwise the sprite draws
    // at the size it has.
    if (m_bSized != 0)
        m_pControl->RenderSize(m_ptLast.x, m_ptLast.y, m_nWidth, m_nHeight);
    else
        m_pControl->RenderAt(m_ptLast.x, m_ptLast.y);
}

void cString::sSPRITE::SetAlpha(float fAlpha)
{
    if (m_pControl != nullptr)
        m_pControl->SetAlpha(fAlpha);
}

void cString::sSPRITE::SetColor(float r, float g, float b)
{
    if (m_pControl != nullptr)
        m_pControl->SetColor(r, g, b);
}

void cString::sSPRITE::ResetDevice()
{
    if (m_pControl != nullptr)
        m_pControl->ResetDevice();
}

void cString::sSPRITE::SetVisible(bool bVisible)
{
    if (m_pControl != nullptr)
        m_pControl->SetVisible(bVisible);
}

// The rectangle is the sprite's own, not one computed from m_ptLast.
CsRect cString::sSPRITE::GetRect() const { return RectOf(m_pControl); }

// --- icon ---

void cString::sICON::Delete()
{
    // There is nothing to free, because icons are drawn through the shared g_pIcon. Kind and
    // indexes keep their old values here; SetIcon overwrites all four together.
    m_bVisible = 1;
    m_bEnable = 1;
    m_nOffsetX = m_nOffsetY = 0;
    m_nDrawWidth = m_nDrawHeight = 0;
}

void cString::sICON::Render(int x, int y)
{
    // Must come before the visibility test: GetRect is computed from this point, so a hidden icon
    // still answers with its current place.
    m_ptLast = {x + m_nOffsetX, y + m_nOffsetY};
    if (m_bVisible == 0 || g_pIcon == nullptr)
        return;
    const int nX = m_ptLast.x;
    const int nY = m_ptLast.y;
    // The kind chooses the drawing call and also decides what the index means to it. A kind
    // without a case of its own is passed on to RenderIcon as the sheet.
    switch (m_nKind) {
    case 6:
        // Kind 6 is split by index: 21 to 26 come from the slot icon sheet, while 20 or 27, for
        // example, is drawn as an item picture.
        if (m_nIndex >= 21 && m_nIndex <= 26) {
            g_pIcon->RenderIcon(cIcon::SHEET_SLOT_ICON, nX, nY, m_nDrawWidth, m_nDrawHeight, m_nIndex, 0);
            return;
        }
        RenderItemPicture();
        return;
    case 1: case 2: case 3: case 4: case 5: case 7: case 8: case 9: case 10:
        RenderItemPicture();
        return;
    case 14:
        // Only the low 16 bits of the index are used, so 0x10005 draws slot 5. The draw size plays
        // no part for this kind.
        g_pIcon->RenderPartnerSlot(m_nIndex & 0xFFFF, nX, nY);
        return;
    case 21:
        g_pIcon->RenderEvolIcon(m_nIndex, nX, nY, m_nDrawWidth, m_nDrawHeight);
        return;
    case 22:
        g_pIcon->RenderTypeIcon(m_nIndex, m_nSubIndex, nX, nY, m_nDrawWidth, m_nDrawHeight);
        return;
    case 101:
        g_pIcon->RenderTalkIcon(nX, nY, m_nDrawWidth, m_nDrawHeight, m_nIndex);
        return;
    case 400:
        g_pIcon->RenderNumber(1, 4, m_nIndex, nX, nY, m_nDrawWidth, m_nDrawHeight, false);
        return;
    default:
        g_pIcon->RenderIcon(m_nKind, nX, nY, m_nDrawWidth, m_nDrawHeight, m_nIndex, 0);
        return;
    }
}

// Relies on Render having stored m_ptLast and checked g_pIcon; it tests neither itself.
void cString::sICON::RenderItemPicture()
{
    // A slot record made for the picture: id, count and the flag byte, nothing else.
    cItemData kItem{};
    kItem.m_nType = cItemData::PackType(static_cast<uint32_t>(m_nIndex), static_cast<uint32_t>(m_nSubIndex));
    // Narrowed to one byte, so only the low eight bits of m_nExtra survive: 257 becomes 1.
    kItem.m_nRate = static_cast<uint8_t>(m_nExtra);
    g_pIcon->RenderItemSize(&kItem, m_ptLast.x, m_ptLast.y, m_nDrawWidth, m_nDrawHeight, true);
    // Among the icon kinds, only those drawn as item pictures update this rectangle; the other
    // cases in Render leave it alone.
    m_rcScreen = {m_ptLast.x, m_ptLast.y, m_ptLast.x + m_nDrawWidth, m_ptLast.y + m_nDrawHeight};
}

// Built from the position of the last Render and the present draw size: drawn at (100, 50) with 32
// by 32, it gives 100, 50, 132, 82. A size changed since then counts at once, a new offset only
// after the next Render.
CsRect cString::sICON::GetRect() const
{
    return {m_ptLast.x, m_ptLast.y, m_ptLast.x + m_nDrawWidth, m_ptLast.y + m_nDrawHeight};
}

// Only stores the choice; nothing is checked or loaded until Render reads it. Size, offsets and
// visibility are untouched.
void cString::sICON::SetIcon(int nKind, int nIndex, int nSubIndex, int nExtra)
{
    m_nKind = nKind;
    m_nIndex = nIndex;
    m_nSubIndex = nSubIndex;
    m_nExtra = nExtra;
}

// --- image ---

void cString::sIMAGE::Delete()
{
    m_bEnable = 1;
    // The same ownership rule as for sprites: the image is freed only if the element was told that
    // it owns it.
    if (m_nDeleteControl != 0)
        DeleteControl(m_pImage);
    m_nDeleteControl = 0;
    m_pImage = nullptr;
    m_nDrawWidth = m_nDrawHeight = 0;
    m_nOffsetX = m_nOffsetY = 0;
}

void cString::sIMAGE::Render(int x, int y)
{
    if (m_pImage == nullptr)
        return;
    // A draw size of 0 by 0, as Delete leaves it, means the image's own size. If just one of the
    // two is set, the resizing path below is taken.
    if (m_nDrawWidth == 0 && m_nDrawHeight == 0) {
        m_pImage->RenderStateAt(x + m_nOffsetX, y + m_nOffsetY, m_nCell);
        return;
    }
    // The image may be in use elsewhere, so its size is changed for this one draw and then put
    // back. Without that, the element's size would stick to the image.
    const CsPoint kSaved = m_pImage->GetSize();
    m_pImage->SetSize(m_nDrawWidth, m_nDrawHeight);
    m_pImage->RenderStateAt(x + m_nOffsetX, y + m_nOffsetY, m_nCell);
    m_pImage->SetSize(kSaved.x, kSaved.y);
}

void cString::sIMAGE::SetAlpha(float fAlpha)
{
    if (m_pImage != nullptr)
        m_pImage->SetAlpha(fAlpha);
}

void cString::sIMAGE::SetColor(float r, float g, float b)
{
    if (m_pImage != nullptr)
        m_pImage->SetColor(r, g, b);
}

void cString::sIMAGE::ResetDevice()
{
    if (m_pImage != nullptr)
        m_pImage->ResetDevice();
}

void cString::sIMAGE::SetVisible(bool bVisible)
{
    if (m_pImage != nullptr)
        m_pImage->SetVisible(bVisible);
}

// Render passes the offset to the draw call and never moves the image, so it has to be added here.
CsPoint cString::sIMAGE::GetPos() const
{
    if (m_pImage == nullptr)
        return {};
    const CsPoint kClient = m_pImage->GetClient();
    return {kClient.x + m_nOffsetX, kClient.y + m_nOffsetY};
}

CsRect cString::sIMAGE::GetRect() const { return RectOf(m_pImage); }

// --- elements with a control of their own ---

void cString::sCONTROL::ResetDevice()
{
    // Control() is supplied by each derived type and is null before its control is set and again
    // after Delete. The shared forwards in this section therefore all test it, and an event for an
    // empty element is dropped.
    if (cWindow* pControl = Control())
        pControl->ResetDevice();
}

void cString::sCONTROL::SetVisible(bool bVisible)
{
    if (cWindow* pControl = Control())
        pControl->SetVisible(bVisible);
}

void cString::sCONTROL::OnMouseOver()
{
    if (cWindow* pControl = Control())
        pControl->OnMouseOver();
}

void cString::sCONTROL::OnMouseLeave()
{
    if (cWindow* pControl = Control())
        pControl->OnMouseLeave();
}

void cString::sCONTROL::OnMouseDown()
{
    if (cWindow* pControl = Control())
        pControl->OnMouseDown();
}

void cString::sCONTROL::OnMouseUp()
{
    if (cWindow* pControl = Control())
        pControl->OnMouseUp();
}

void cString::sCONTROL::OnMousePressed()
{
    if (cWindow* pControl = Control())
        pControl->OnMousePressed();
}

// No offset is added, because the check box and the button already move their control by it when
// they render.
CsPoint cString::sCONTROL::GetPos() const { return ClientOf(Control()); }
CsRect cString::sCONTROL::GetRect() const { return RectOf(Control()); }

// --- check box ---

cWindow* cString::sCHECKBOX::Control() const { return m_pCheckBox; }

void cString::sCHECKBOX::Delete()
{
    m_bEnable = 1;
    // The check box is freed without asking for an ownership flag: unlike a sprite or image, this
    // control belongs to the element.
    DeleteControl(m_pCheckBox);
}

void cString::sCHECKBOX::Render(int x, int y)
{
    if (m_pCheckBox == nullptr)
        return;
    // SetPos moves the control itself, so it stays at this place after the frame.
    m_pCheckBox->SetPos(x + m_nOffsetX, y + m_nOffsetY);
    m_pCheckBox->Render();
}

void cString::sCHECKBOX::SetAlpha(float fAlpha)
{
    if (m_pCheckBox != nullptr)
        m_pCheckBox->SetAlpha(fAlpha);
}

// --- money ---

cString::sMONEYIF::~sMONEYIF()
{
    // Harmless after an earlier Delete, which leaves the pointer null.
    DeleteControl(m_pDisplay);
}

void cString::sMONEYIF::Delete()
{
    m_bEnable = 1;
    DeleteControl(m_pDisplay);
}

void cString::sMONEYIF::Render(int x, int y)
{
    if (m_pDisplay == nullptr)
        return;
    m_pDisplay->SetPos(x + m_nOffsetX, y + m_nOffsetY);
    m_pDisplay->Render();
}

// --- button ---

cWindow* cString::sBUTTON::Control() const { return m_pButton; }

void cString::sBUTTON::Delete()
{
    m_bEnable = 1;
    DeleteControl(m_pButton);
}

void cString::sBUTTON::Render(int x, int y)
{
    if (m_pButton == nullptr)
        return;
    m_pButton->SetPos(x + m_nOffsetX, y + m_nOffsetY);
    // The label is placed separately and does not follow SetPos from here. With x = 100, an offset
    // of 5 and a label offset of 8, the button goes to 105 and the label to 113.
    m_pButton->SetTextPos(x + m_nOffsetX + m_nLabelOffsetX, y + m_nOffsetY + m_nLabelOffsetY);
    m_pButton->Render();
}

void cString::sBUTTON::SetAlpha(float fAlpha)
{
    if (m_pButton != nullptr)
        m_pButton->SetAlpha(fAlpha);
}

void cString::sBUTTON::SetColor(float r, float g, float b)
{
    // The qualified name calls cSprite's version directly, passing over any SetColor that cButton
    // has itself.
    if (m_pButton != nullptr)
        m_pButton->cSprite::SetColor(r, g, b);
}

void cString::sBUTTON::SetOverLook(bool bOverLook)
{
    // A hidden or disabled button ignores the request, for turning the look on as well as off.
    if (m_pButton != nullptr && m_pButton->IsVisible() && m_pButton->IsEnable())
        m_pButton->SetOverLook(bOverLook);
}

// --- progress bar ---

cWindow* cString::sPROGRESS::Control() const { return m_pProgress; }

void cString::sPROGRESS::Delete()
{
    m_bEnable = 1;
    DeleteControl(m_pProgress);
}

void cString::sPROGRESS::Render(int x, int y)
{
    // Drawn at the given point without SetPos, unlike the check box and the button.
    if (m_pProgress != nullptr)
        m_pProgress->RenderAt(x + m_nOffsetX, y + m_nOffsetY);
}

void cString::sPROGRESS::SetAlpha(float fAlpha)
{
    if (m_pProgress != nullptr)
        m_pProgress->SetAlpha(fAlpha);
}

void cString::sPROGRESS::SetColor(float r, float g, float b)
{
    if (m_pProgress != nullptr)
        m_pProgress->SetColor(r, g, b);
}
