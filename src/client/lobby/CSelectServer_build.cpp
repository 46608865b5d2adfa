// The server-selection window's layout: the top bar, the server panel and the items of the server grid.

#include "client/lobby/CSelectServer.h"

#include "client/lobby/LobbyLayout.h"
#include "client/lobby/LobbyText.h"
#include "client/lobby/ServerPictures.h"

#include "client/shell/CServiceConfig.h"
#include "client/shell/ShellGlobals.h"
#include "client/ui/cButton.h"
#include "client/ui/cGridListBox.h"
#include "client/ui/cImage.h"
#include "client/ui/cString.h"

#include <array>
#include <string>

namespace {

using Lobby::MakeTextInfo;

constexpr int kClickSound = 4;
constexpr float kLabelGrey = 0.98f;
constexpr int kBarButtonWidth = 176;
constexpr int kBarButtonHeight = 50;
// Distance from the bottom of the screen to the top of a bar button. With a height of 50 it leaves
// 30 pixels below the button.
constexpr int kBarButtonFromBottom = 80;

// The load's label and colour, by load 0 to 3.
struct sLOAD_LOOK
{
    const char* szKey;
    float r, g, b;
};
// The index is the server's nState2, so the order of the entries is part of the meaning and must
// match the cells of the status picture.
constexpr std::array<sLOAD_LOOK, 4> kLoadLooks = {{
    {"SERVER_SELECT_SERVER_STATE_TEXT_COMFORTABLE", 0.0f, 0.98f, 0.0f},
    {"SERVER_SELECT_SERVER_STATE_TEXT_NORMAL", 1.0f, 1.0f, 1.0f},
    {"SERVER_SELECT_SERVER_STATE_TEXT_CROWDED", 0.98f, 0.1f, 0.1f},
    {"SERVER_SELECT_SERVER_STATE_TEXT_FULL", 0.5f, 0.5f, 0.5f},
}};

// Builds a rich-text line whose elements stand at positions inside the item. A line draws its elements
// one after another (each moved right by the widths before it), so each offset takes back the widths
// already laid.
class cItemLayout
{
public:
    // Holds a reference to the line, so the line has to outlive the layout. One layout must add
    // all elements of the line, as widths added elsewhere would be missing from m_nLaid.
    explicit cItemLayout(cString& kLine) : m_kLine(kLine) {}

    void Picture(int x, int y, int nWidth, int nHeight, const std::string& strFile)
    {
        // An empty name adds no element and leaves m_nLaid alone, so the elements that follow
        // still land in place.
        if (strFile.empty())
            return;
        auto* pSprite = new cSprite;
        pSprite->Init(nullptr, 0, 0, nWidth, nHeight, strFile.c_str(), false, 1.0f, 1.0f, 1.0f);
        // The offset goes back over what is already laid. With elements as wide as asked, the
        // frame at 0 lays 154, so the picture wanted at 14 gets offset -140; after its 126 the
        // total is 280, and the name wanted at 77 gets -203.
        cString::sSPRITE* pElement = m_kLine.AddSprite(pSprite, x - m_nLaid, y, nWidth, nHeight);
        pElement->SetDeleteControl(1);
        // The width is taken from the element and not from the argument, because it is the
        // element's width that moves the next one.
        m_nLaid += pElement->m_nWidth;
    }
    // One cell (nCell) of a picture cut into cells nCellHeight high.
    void Cell(int x, int y, int nWidth, int nHeight, const char* szFile, int nCellHeight, int nCell)
    {
        auto* pImage = new cImage;
        pImage->Init(nullptr, 0, 0, nWidth, nHeight, szFile, false, 1.0f, 1.0f, 1.0f);
        pImage->SetTexToken(0, nCellHeight);
        cString::sIMAGE* pElement = m_kLine.InsertImage(pImage, nCell, x - m_nLaid, y);
        pElement->SetDeleteControl(1);
        m_nLaid += pElement->m_nWidth;
    }
    // A text whose record's alignment applies at x (centred records are centred on x).
    void Text(int x, int y, cText::sTEXTINFO kInfo, const std::wstring& strText)
    {
        kInfo.SetText(strText);
        cString::sTEXT* pElement = m_kLine.AddText(&kInfo, x - m_nLaid, y);
        m_nLaid += pElement->m_nWidth;
    }

private:
    cString& m_kLine;
    int m_nLaid = 0;
};

} // namespace

// The order matters. The account is connected before the panel reads the server list. A list
// notification that comes in before the panel has a root is ignored by BuildServerList, and
// BuildPanel then fills the grid from the content itself.
void CSelectServer::Build()
{
    if (m_kContents != nullptr)
        m_kContents->ConnectAccount();
    InitScript(nullptr, 0, 0, g_nScreenWidth, g_nScreenHeight, false);
    Lobby::AddCopyrightLines(m_kCopyright);
    BuildTopBar();
    BuildPanel();
    if (m_kContents != nullptr)
        m_kContents->LoadBackground();
}

// This script covers the whole screen from (0, 0), so the positions below are screen positions.
void CSelectServer::BuildTopBar()
{
    m_kTopBar.InitScript(nullptr, 0, 0, g_nScreenWidth, g_nScreenHeight, false);
    m_kTopBar.AddSprite((g_nScreenWidth - 446) / 2, 0, 446, 118, "Lobby\\TopText_BG.tga");
    cText::sTEXTINFO kTitle = MakeTextInfo(15, kLabelGrey, cText::ALIGN_CENTER);
    kTitle.SetText(Lobby::UIText("SERVERLIST_TITLE"));
    m_kTopBar.AddText(&kTitle, g_nScreenWidth / 2, 49);

    // With its own login page in use, the back button is labelled as leaving the game. The handler
    // is the same in both cases; what going back does is left to the content.
    const bool bOwnLoginPage = g_pServiceConfig != nullptr && g_pServiceConfig->UsesOwnLoginPage();
    cText::sTEXTINFO kLabel = MakeTextInfo(13, kLabelGrey, cText::ALIGN_CENTER);
    m_pBackButton = m_kTopBar.AddButton(100, g_nScreenHeight - kBarButtonFromBottom, kBarButtonWidth, kBarButtonHeight,
                                        0, kBarButtonHeight, "CommonUI\\Simple_btn_L.tga", kClickSound);
    kLabel.SetText(Lobby::UIText(bOwnLoginPage ? "SERVERLIST_EXIT_GAME" : "SERVERLIST_GOTO_BACK_PAGE"));
    m_pBackButton->SetTextInfo(&kLabel);
    m_pBackButton->AddEvent(1, this, &CSelectServer::OnGoBack);

    // 276 is the button's width of 176 plus a margin of 100, which mirrors the back button at x
    // 100. On a screen 1024 wide it spans 748 to 924.
    m_pConnectButton =
        m_kTopBar.AddButton(g_nScreenWidth - 276, g_nScreenHeight - kBarButtonFromBottom, kBarButtonWidth,
                            kBarButtonHeight, 0, kBarButtonHeight, "CommonUI\\Simple_btn_L.tga", kClickSound);
    kLabel.SetText(Lobby::UIText("SERVERLIST_CONNECT_SERVER"));
    m_pConnectButton->SetTextInfo(&kLabel);
    m_pConnectButton->AddEvent(1, this, &CSelectServer::OnConnect);
}

void CSelectServer::BuildPanel()
{
    // Centring uses 410 although the panel is 440 high, which sets it 15 pixels lower than true
    // centring: on a screen 768 high the top is at 179 instead of 164.
    m_kPanel.InitScript(nullptr, (g_nScreenWidth - kPanelWidth) / 2, (g_nScreenHeight - kPanelCentreHeight) / 2,
                        kPanelWidth, kPanelHeight, false);
    cText::sTEXTINFO kMessage = MakeTextInfo(13, kLabelGrey, cText::ALIGN_CENTER);
    kMessage.SetText(Lobby::UIText("SERVERLIST_SELECT_SERVER_MSG"));
    m_kPanel.AddText(&kMessage, kPanelWidth / 2, 0);
    BuildServerList();
    m_pRefreshButton =
        m_kPanel.AddButton(486, 359, 52, 51, 0, 51, "Lobby\\SelectServer\\lobby_server_refresh.tga", kClickSound);
    m_pRefreshButton->AddEvent(1, this, &CSelectServer::OnRefresh);
}

// Called by BuildPanel and again for each list notification. The grid is made once and reused
// afterwards, since the panel owns it. Every refill ends by selecting the default server, so a
// choice made before a refresh is not carried over.
void CSelectServer::BuildServerList()
{
    if (m_kContents == nullptr || m_kPanel.GetRoot() == nullptr)
        return;
    const int nCount = static_cast<int>(m_kContents->GetServers().size());
    // Each item takes 159 pixels including its gap, and the last gap is taken off. Three servers
    // give 159 * 3 - 5 = 472, so the grid starts at 512 - 236 = 276 in the panel.
    const int nWidth = (kItemWidth + kItemGap) * nCount - kItemGap;
    const int x = kPanelWidth / 2 - nWidth / 2;
    if (m_pGrid == nullptr) {
        if (nCount == 0)
            return;
        m_pGrid = new cGridListBox;
        m_pGrid->Init(m_kPanel.GetRoot(), x, kGridTop, nWidth, kItemHeight, kItemGap, 0, kItemWidth, kItemHeight, 0,
                      cGridListBox::ANCHOR_TOP_LEFT, nullptr, false, 1);
        m_pGrid->SetSelectImg(kGlowPicture);
        m_pGrid->SetMouseOverImg(kGlowPicture);
        // The frame picture covers the whole item, so a glow drawn behind it would be covered too.
        m_pGrid->SetHighlightBehind(false);
        m_pGrid->AddEvent(cGridListBox::EVENT_SELECT_SAME, this, &CSelectServer::OnChosenAgain);
        m_kPanel.AddChildControl(m_pGrid);
    } else {
        // The number of servers may have changed, so the position, width and columns are worked
        // out anew before the items are filled in.
        m_pGrid->SetPos(x, kGridTop);
        m_pGrid->SetSize(nWidth, kItemHeight);
        m_pGrid->ResetColumns();
    }
    m_pGrid->RemoveAllItem();
    const int nDefaultID = m_kContents->GetDefaultServer();
    int nIndex = 0;
    for (const sSERVER_INFO& kServer : m_kContents->GetServers())
        m_pGrid->AddItem(MakeItem(kServer, nIndex++, nDefaultID));
    SelectById(nDefaultID);
}

// Elements are drawn in the order they are added, so the frame comes first and the badges and
// labels that overlap the server's picture come after it. The caller takes the returned item and
// hands it to the grid.
cGridListBoxItem* CSelectServer::MakeItem(const sSERVER_INFO& kServer, int nIndex, int nDefaultID) const
{
    auto* pLine = new cString;
    cItemLayout kLayout(*pLine);
    const int nServiceType = g_pServiceConfig != nullptr ? g_pServiceConfig->GetServiceType() : 0;
    kLayout.Picture(0, 0, kItemWidth, kItemHeight, kFramePicture);
    kLayout.Picture(14, 53, 126, 245, Lobby::ServerPictureFile(nServiceType, kServer.nServerID));
    kLayout.Text(77, 28, MakeTextInfo(11, 1.0f, cText::ALIGN_CENTER), kServer.strName);
    if (kServer.nFront != 0)
        kLayout.Picture(20, 282, 35, 11, "Lobby\\SelectServer\\NewServer.tga");
    // A count above zero switches both the icon and the colour of the number. The number itself is
    // written in either case, so an empty server shows 0.
    const bool bCounted = kServer.nState3 > 0;
    kLayout.Picture(51, 268, 44, 39,
                    bCounted ? "Lobby\\SelectServer\\lobby_server_icon_01.tga"
                             : "Lobby\\SelectServer\\lobby_server_icon_02.tga");
    kLayout.Text(95, 278, bCounted ? MakeTextInfo(12, 1.0f, 0.9f, 0.3f) : MakeTextInfo(12, 1.0f),
                 std::to_wstring(kServer.nState3));
    if (kServer.nServerID == nDefaultID) {
        kLayout.Picture(5, 219, 144, 30, "Lobby\\SelectServer\\lobby_server_recently.tga");
        kLayout.Text(77, 227, MakeTextInfo(10, 1.0f, 0.9f, 0.0f, cText::ALIGN_CENTER),
                     Lobby::UIText("SERVERLIST_LAST_CONNECT_SERVER"));
    }
    // nState2 picks the cell, 20 pixels high each: a load of 2 uses the third cell, which starts
    // 40 pixels down.
    kLayout.Cell(8, 248, 138, 20, "Lobby\\SelectServer\\lobby_server_status.tga", 20, kServer.nState2);
    // A load the table does not know keeps its cell but gets no label.
    if (kServer.nState2 < kLoadLooks.size()) {
        const sLOAD_LOOK& kLook = kLoadLooks[kServer.nState2];
        kLayout.Text(77, 250, MakeTextInfo(10, kLook.r, kLook.g, kLook.b, cText::ALIGN_CENTER),
                     Lobby::UIText(kLook.szKey));
    }

    auto* pItem = new cGridListBoxItem(nIndex, kItemWidth, kItemHeight);
    pItem->SetItem(pLine);
    // The server's id is stored with the item because nIndex is just the place in the current list
    // and can belong to another server after a refresh.
    pItem->SetUserData(new sSeverNumber(kServer.nServerID));
    return pItem;
}

// The first item with the id is selected and the search stops. When none matches, the selection is
// left as it is.
void CSelectServer::SelectById(int nServerID)
{
    if (m_pGrid == nullptr)
        return;
    for (cGridListBoxItem* pItem : m_pGrid->GetItemList()) {
        if (ServerIdOf(pItem) == nServerID) {
            m_pGrid->SetSelectItem(pItem, false);
            return;
        }
    }
}

int CSelectServer::ServerIdOf(const cGridListBoxItem* pItem)
{
    // The cast yields null both for an item without user data and for user data of another type,
    // and either case returns 0.
    const auto* pNumber = pItem != nullptr ? dynamic_cast<const sSeverNumber*>(pItem->GetUserData()) : nullptr;
    return pNumber != nullptr ? pNumber->nServerID : 0;
}
