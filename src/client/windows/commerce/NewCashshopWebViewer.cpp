/*
 * Fills a fixed area of the cash shop with a list of banner pictures, each of which opens a web
 * address in the external browser when picked. Create has to come first, since it makes the list
 * box that SetUrlList fills; each line carries its picture and, as user data, its address. A click
 * reaches the list through Update_ForMouse, comes back as the selection event and ends in
 * OnBannerClick.
 */
#include "client/windows/commerce/NewCashshopWebViewer.h"

#include "client/ui/CCursor.h"
#include "client/ui/cListBox.h"
#include "client/ui/cSprite.h"

namespace {

constexpr char kGlow[] = "Cash\\NewCashShop\\Store_win_glow.tga";

} // namespace

NewCashshopWebViewer::~NewCashshopWebViewer()
{
    DeleteScript();
}

void NewCashshopWebViewer::DeleteScript()
{
    cScriptUI::DeleteScript();
    // The base call deletes the list box with the other controls; null makes later calls here
    // return early.
    m_pList = nullptr;
}

void NewCashshopWebViewer::Create(cWindow* pParent)
{
    InitScriptWithParent(pParent, nullptr, kAreaAt.x, kAreaAt.y, kAreaSize.x, kAreaSize.y, false);
    m_pList = new cListBox;
    m_pList->Init(GetRoot(), 0, 0, kAreaSize.x, kAreaSize.y, nullptr, false);
    m_pList->SetItemHeight(kLineHeight);
    m_pList->SetMouseOverImg(kGlow);
    m_pList->SetSelectImg(kGlow);
    m_pList->SetHighlightBehind(false);
    m_pList->AddEvent(cListBox::EVENT_SELECT_CHANGED, this, &NewCashshopWebViewer::OnSelect);
    AddChildControl(m_pList);
}

int NewCashshopWebViewer::Update_ForMouse()
{
    if (!IsVisible() || m_pList == nullptr || g_pCursor == nullptr)
        return 0;
    const CsPoint kCursor = g_pCursor->GetPos();
    m_pList->Update_ForMouse(kCursor.x, kCursor.y);
    // 1 tells the shop's mouse pass that the mouse is taken, and it then asks no further panel.
    return m_pList->IsInside(kCursor) ? 1 : 0;
}

void NewCashshopWebViewer::SetUrlList(const std::vector<CsCashShopMng::sWEB_LINK>& kBanners)
{
    if (m_pList == nullptr)
        return;
    m_pList->RemoveAllItem();
    for (const CsCashShopMng::sWEB_LINK& kBanner : kBanners) {
        auto* pPicture = new cSprite;
        pPicture->Init(nullptr, 0, 0, kAreaSize.x, kLineHeight, kBanner.kFirst.c_str(), false, 1.0f, 1.0f, 1.0f);
        auto* pLine = new cString;
        pLine->AddSprite(pPicture)->SetDeleteControl(1);
        auto* pItem = new cListBoxItem;
        pItem->SetItem(pLine);
        pItem->SetUserData(new sWebUrlData(kBanner.kSecond));
        m_pList->AddItem(pItem);
    }
}

void NewCashshopWebViewer::OnBannerClick(cListBoxItem* pLine)
{
    if (const auto* pUrl = pLine != nullptr ? dynamic_cast<const sWebUrlData*>(pLine->GetUserData()) : nullptr)
        NewCashshopContents::OpenExternalBrowser(pUrl->strUrl);
    // Dropping the selection lets a second click on the same banner count as a change and open it
    // again.
    if (m_pList != nullptr)
        m_pList->ReleaseSelect();
}

void NewCashshopWebViewer::OnSelect(UI::UIEventMng*, void* pArgument)
{
    OnBannerClick(static_cast<cListBoxItem*>(pArgument));
}
