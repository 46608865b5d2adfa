/*
 * Turns neon display events into finished banner texts and queues them for the publicity window.
 * The handler is attached on entering the game and detached on leaving it. Each event picks a
 * template by its kind, has its placeholders filled and joins the queue; if the window is not
 * showing, it is opened and its observers are told to show the next text. PopText hands the texts
 * out oldest first.
 */
#include "client/windows/hud/CNeonDisplayContents.h"

#include "client/windows/common/BannerRecords.h"

#include "client/lobby/ItemNameText.h"
#include "client/network/MainFramePayloads.h"
#include "client/shell/event/GameEventMng.h"
#include "client/table/CsUITextMng.h"
#include "client/ui/cGameInterface.h"

#include "base/StringConvert.h"
#include "base/StringReplace.h"

#include <iterator>
#include <utility>

namespace {

// Indexed by the announcement's kind, so the order must match the cases in MakeText; a new entry
// needs a case there too, or it is filled as kind 3.
constexpr const char* kTemplates[] = {"NEON_DISPLAY_TYPE_PELKO_EVOLUTION", "NEON_DISPLAY_TYPE_PELKO_INCHANT",
                                      "NEON_DISPLAY_TYPE_PELKO_SCALE", "NEON_DISPLAY_TYPE_GET_ITEM"};

std::wstring Template(int nKind)
{
    return g_pUITextMng != nullptr ? g_pUITextMng->GetText(kTemplates[nKind]) : std::wstring();
}

// Names come from other players and the tables: a markup tag in one would change the banner's colours and
// layout when the text is parsed, so a tag's opening mark loses its meaning.
std::wstring Inert(std::wstring kName)
{
    // Only the mark is swapped, for the full-width form U+FF20, so the length stays the same and
    // the search can go on from i + 1. An @ without a < after it is kept.
    for (size_t i = kName.find(L"@<"); i != std::wstring::npos; i = kName.find(L"@<", i + 1))
        kName[i] = L'\xFF20';
    return kName;
}

} // namespace

CNeonDisplayContents::~CNeonDisplayContents()
{
    // Without this the manager would keep a handler to a destroyed object if the game was not left
    // first.
    if (g_pGameEventMng != nullptr)
        g_pGameEventMng->RemoveOwnerEvents(this);
}

void CNeonDisplayContents::OnGameEnter()
{
    if (g_pGameEventMng != nullptr)
        g_pGameEventMng->AddEvent(net::GE_NEON_DISPLAY, this, &CNeonDisplayContents::OnNeonDisplay);
}

void CNeonDisplayContents::OnGameLeave()
{
    if (g_pGameEventMng != nullptr)
        g_pGameEventMng->DeleteEventHandler(net::GE_NEON_DISPLAY, this);
}

std::wstring CNeonDisplayContents::MakeText(const net::sNEON_DISPLAY& kAnnouncement)
{
    const int nKind = kAnnouncement.nValue;
    // The kind comes from the payload, so it is checked before it indexes kTemplates.
    if (nKind < 0 || nKind >= static_cast<int>(std::size(kTemplates)))
        return {};
    std::wstring kText = Template(nKind);
    std::wstring kTamer;
    ConvertToWide(kTamer, kAnnouncement.strText);
    ReplaceAllW(kText, L"#TamerName#", Inert(kTamer));
    // What the two numbers mean depends on the kind: an item and a creature for 0, a creature and
    // a count for 1, a creature and a scale for 2, two items for 3.
    const uint32_t nFirst = kAnnouncement.nFirst;
    const uint32_t nSecond = kAnnouncement.nSecond;
    switch (nKind) {
    case 0:
        ReplaceAllW(kText, L"#ItemName#", Inert(GetItemNameText(nFirst)));
        ReplaceAllW(kText, L"#PelkoType#", Inert(GetPelkoName(nSecond)));
        break;
    case 1:
        ReplaceAllW(kText, L"#PelkoTableName#", Inert(GetPelkoName(nFirst)));
        ReplaceAllWithInt(kText, L"#InchantCount#", static_cast<int>(nSecond));
        break;
    case 2:
        ReplaceAllW(kText, L"#PelkoType#", Inert(GetPelkoName(nFirst)));
        // The cast comes first and the division is whole, so 1250 shows as 12.
        ReplaceAllWithInt(kText, L"#PelkoScale#", static_cast<int>(nSecond) / 100);
        break;
    default:
        ReplaceAllW(kText, L"#ItemName1#", Inert(GetItemNameText(nFirst)));
        ReplaceAllW(kText, L"#ItemName2#", Inert(GetItemNameText(nSecond)));
        break;
    }
    return kText;
}

void CNeonDisplayContents::OnNeonDisplay(void* pPayload)
{
    if (pPayload == nullptr)
        return;
    const auto& kAnnouncement = *static_cast<const net::sNEON_DISPLAY*>(pPayload);
    // A text left empty (its template missing) would close the banner while this content tells it to
    // show, taking the window off the observers in the middle of the walk over them: it is not queued.
    std::wstring kText = MakeText(kAnnouncement);
    if (kText.empty())
        return;
    m_kQueue.push_back(std::move(kText));
    // While the window is already showing, the text just waits in the queue and nobody is
    // notified.
    if (g_pGameIF == nullptr || g_pGameIF->IsShowWindow(WT_PUBLICITY))
        return;
    g_pGameIF->OpenWindow(WT_PUBLICITY, 0, 0, true);
    // The stream stays empty: the notification carries no text, which is why the text is queued
    // before the observers are told.
    ContentsStream kStream;
    Notify(kNotifyShowNext, kStream, &IUIContentObserver<CNeonDisplayContents>::Notify);
}

std::wstring CNeonDisplayContents::PopText()
{
    // Empty texts are not queued, so an empty result means that nothing is waiting.
    if (m_kQueue.empty())
        return {};
    std::wstring kText = std::move(m_kQueue.front());
    m_kQueue.pop_front();
    return kText;
}

void CNeonDisplayContents::CloseBanner()
{
    if (g_pGameIF != nullptr)
        g_pGameIF->CloseWindow(WT_PUBLICITY);
}

std::wstring CNeonDisplayContents::GetPelkoName(uint32_t nCreatureID)
{
    return banner::CreatureName(nCreatureID);
}
