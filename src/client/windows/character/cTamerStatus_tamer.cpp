// The tamer tab: model, name, guild, equipment and device slots, the four stats and the friendship.
#include "client/network/port/WindowTypes.h"
#include "client/windows/character/cTamerStatus.h"

#include "client/shell/IMessageBoxes.h"
#include "client/shell/TranslateKorToEng.h"
#include "client/shell/event/GameEventMng.h"
#include "client/shell/formula/GameFormula.h"
#include "client/table/CsItemMng.h"
#include "client/table/RecordLookup.h"
#include "client/ui/CCursor.h"
#include "client/ui/ICameraView.h"
#include "client/ui/cGameInterface.h"
#include "client/ui/cIcon.h"
#include "client/ui/cRenderTex.h"
#include "client/ui/cSprite.h"
#include "client/ui/cText.h"
#include "client/windows/character/CharacterRecords.h"
#include "client/windows/common/PopUpEvents.h"
#include "client/windows/common/cTooltip.h"
#include "client/windows/common/cTooltipMng.h"
#include "client/world/characters/CCharMng.h"
#include "client/world/playerdata/CDataMng.h"
#include "client/world/characters/CPelkoUser.h"
#include "client/world/characters/CTamerUser.h"
#include "client/world/characters/CharacterPools.h"
#include "client/world/characters/cCharLabel.h"

#include <cwchar>
#include <string>

namespace {

// Lays out, draws and handles the mouse for the tab that shows the player's tamer. CreateTamerTab
// places the slots and texts once, while the refresh, draw and mouse passes read the live tamer
// and the data manager again on each call. The slots in m_akEquip are the shared state: the mouse
// pass updates their nState, EquipButtonUp acts on it and RenderTamerTab draws it. An item leaves
// a slot through EquipButtonUp, which either moves it away or puts it on the cursor, and an item
// carried here by the cursor arrives in DropOnTamerTab.
constexpr char kBackground[] = "TamerStatus\\Tamer_Win.tga";
constexpr char kViewBackground[] = "TamerStatus\\TamerBack.tga";
constexpr int kViewWidth = 158;
constexpr int kViewHeight = 248;
constexpr CsPoint kViewAt{46, 43};
constexpr int kTamerCamera = 1;
constexpr int kStatX = 132;
constexpr int kStatY[cTamerStatus::kStatCount] = {363, 380, 397, 414};
// Counted in wchar_t units, and the angle brackets that GuildLineAtCreate puts around the name
// count too, so a 48-unit name just fits there.
constexpr int kGuildLineLength = 50;
constexpr float kGrey = 0.98f;

constexpr int kTooltipItemWidth = 310;
constexpr int kTooltipStatWidth = 190;
constexpr CsPoint kFriendshipArea{10, 10};
constexpr CsPoint kFriendshipAt{198, 398};
constexpr int kFriendshipNumberSet = 1;
constexpr int kFriendshipSize = 30;

// The equipment slots by index (item position 1000 + index); the device slot after them.
constexpr CsRect kEquipRects[cTamerStatus::kEquipCount + 1] = {
    {9, 45, 41, 77},     {9, 87, 41, 119},    {9, 172, 41, 204},   {9, 129, 41, 161},
    {9, 214, 41, 246},   {9, 256, 41, 288},   {215, 172, 247, 204}, {215, 87, 247, 119},
    {215, 45, 247, 77},  {215, 129, 247, 161}, {215, 214, 247, 246}, {215, 299, 247, 331},
    {215, 256, 247, 288},
};

// Item kinds the tab equips: the wearable kinds, and accessories unless the accessory window holds one.
bool IsWearableKind(int nKind)
{
    // Kind 0 falls outside both kind tests. DropOnTamerTab relies on that when it uses 0 for an
    // item without a table record.
    return (nKind >= 21 && nKind <= 27) || nKind == 31 || nKind == 32 || nKind == 53;
}
bool IsAccessoryKind(int nKind)
{
    return nKind >= 28 && nKind <= 30;
}

// The key for the tamer formulas: model plus level. A tamer whose stats are not there yet counts
// as level 0.
GameFormula::sTAMER_KEY TamerKey(CTamerUser& kTamer)
{
    GameFormula::sTAMER_KEY kKey;
    kKey.nTamerId = kTamer.GetModelID();
    kKey.nLevel = kTamer.GetUserStat() != nullptr ? kTamer.GetUserStat()->m_nLevel : 0;
    return kKey;
}

// Row order matches the labels from top to bottom: attack, defence, HP, DS. Row 3 is taken by the
// default case.
int32_t StatValue(const CTamerUser::sUSER_STAT& kStat, int nRow)
{
    switch (nRow) {
    case 0: return CharacterRecords::TamerAttack(kStat);
    case 1: return CharacterRecords::TamerDefence(kStat);
    case 2: return kStat.GetMaxHP();
    default: return kStat.GetMaxKV();
    }
}

// Takes the apply code from kStatApply, not the row number that StatValue takes. A code other than
// 5, 7 or 3 gives the base DS.
int32_t TamerBaseValue(const GameFormula::sTAMER_KEY& kKey, int nApply)
{
    switch (nApply) {
    case 5: return GameFormula::GetTamerBaseAttack(&kKey);
    case 7: return GameFormula::GetTamerBaseDefence(&kKey);
    case 3: return GameFormula::GetTamerBaseMaxHP(&kKey);
    default: return GameFormula::GetTamerBaseMaxKvessa(&kKey);
    }
}

// At most kGuildLineLength characters, never cutting a surrogate pair in two.
std::wstring CutGuildLine(std::wstring strLine)
{
    if (strLine.size() <= static_cast<size_t>(kGuildLineLength))
        return strLine;
    size_t nLength = kGuildLineLength;
    const wchar_t wcLast = strLine[nLength - 1];
    // This range holds the first halves of surrogate pairs. If unit 49 is one, its second half
    // would be unit 50, which is cut, so the line ends at 49 units instead of 50.
    if (wcLast >= 0xD800 && wcLast <= 0xDBFF)
        --nLength;
    strLine.resize(nLength);
    return strLine;
}

// The event carries the address of a local record that is read right after the call, so an answer
// counts only if the handler writes it before FireGameEvent returns. GuildLineAtCreate takes an
// empty name as no guild.
std::wstring AskGuildName()
{
    sGUILD_INFO kGuild;
    FireGameEvent(popup_event::GUILD_INFO_QUERY, &kGuild);
    return kGuild.strName;
}

} // namespace

void cTamerStatus::CreateTamerTab()
{
    // The loop runs to kEquipCount inclusive because the last rectangle belongs to the device
    // slot. The other slot loops of this tab do the same.
    for (int i = 0; i <= kEquipCount; ++i) {
        const CsRect& kRect = kEquipRects[i];
        sSLOT_RECT& kSlot = m_akEquip[static_cast<size_t>(i)];
        // Assigns through the rectangle base, so only the coordinates are copied and nState has to
        // be set on its own.
        static_cast<CsRect&>(kSlot) = kRect;
        kSlot.nState = SlotMouseState::NONE;
    }
    // Each row is 17 high, the same as the step between the stat lines, so neighbours meet without
    // a gap: the row at 363 covers 362 to 379 and the next one starts at 379.
    for (int r = 0; r < kStatCount; ++r)
        m_akStatRow[static_cast<size_t>(r)] = {12, kStatY[r] - 1, 136, kStatY[r] + 16};
    m_kFriendship = {174, 398, 236, 430};

    m_pTamerBack = NewSprite(0, 0, kWidth, kBackHeight, kBackground);
    m_pTamerView = std::make_unique<cRenderTex>();
    // Without a usable render target the view is dropped, and the later passes test the pointer,
    // so the tab still works without the model.
    if (!m_pTamerView->Init(kViewWidth, kViewHeight, kViewBackground))
        m_pTamerView.reset();

    // Keeps each fixed text in m_kTamerTexts, which RenderTamerTab draws without a null test, so
    // only existing texts belong in that list.
    const auto Label = [this](int x, int y, const wchar_t* szKorean, uint32_t uAlign) {
        m_kTamerTexts.push_back(NewText(x, y, TranslateKorToEng(szKorean), 9, uAlign));
    };
    Label(47, 342, L"테이머 능력", cText::ALIGN_CENTER);
    Label(17, 363, L"AT(공격력)", cText::ALIGN_LEFT);
    Label(17, 380, L"DE(방어력)", cText::ALIGN_LEFT);
    Label(17, 397, L"HP(생명력)", cText::ALIGN_LEFT);
    Label(17, 414, L"DS(크베사)", cText::ALIGN_LEFT);
    Label(202, 370, L"친화력", cText::ALIGN_CENTER);
    // The values start empty and stay out of m_kTamerTexts because RefreshStats rewrites their
    // number and colour by row.
    for (int r = 0; r < kStatCount; ++r)
        m_apStatValue[static_cast<size_t>(r)] = NewText(kStatX, kStatY[r], L"", 9, cText::ALIGN_RIGHT);

    CTamerUser* pTamer = GetPlayerTamerUser();
    const cCharLabel* pLabel = pTamer != nullptr ? pTamer->GetLabel() : nullptr;
    m_pName = NewText(127, 45, pLabel != nullptr ? pLabel->GetName() : L"", 9, cText::ALIGN_CENTER);
    m_pGuild = NewText(127, 296, GuildLineAtCreate().c_str(), 8, cText::ALIGN_CENTER);
    // The name and guild are held twice: by pointer for RefreshNameAndGuild and in the list so
    // that they are drawn with the labels.
    m_kTamerTexts.push_back(m_pName);
    m_kTamerTexts.push_back(m_pGuild);
    // Must come after the value texts are made, since it fills them in.
    RefreshStats();
}

// The event query only decides whether there is a guild at all; the name that gets shown is taken
// from the tamer's label.
std::wstring cTamerStatus::GuildLineAtCreate() const
{
    if (AskGuildName().empty())
        return TranslateKorToEng(L"<소속길드 없음>");
    CTamerUser* pTamer = GetPlayerTamerUser();
    const wchar_t* szGuild = pTamer != nullptr ? pTamer->GetLabel()->GetGuildName() : L"";
    return CutGuildLine(L"<" + std::wstring(szGuild != nullptr ? szGuild : L"") + L">");
}

// The two lines are independent: without a tamer the name keeps its last text, while the guild is
// still asked for again.
void cTamerStatus::RefreshNameAndGuild()
{
    CTamerUser* pTamer = GetPlayerTamerUser();
    if (m_pName != nullptr && pTamer != nullptr)
        m_pName->SetText(pTamer->GetName());
    if (m_pGuild != nullptr)
        m_pGuild->SetText(CutGuildLine(AskGuildName()).c_str());
}

// Besides the numbers, this moves the model's animation on, and it does so before the stat test so
// that the model moves even while no stats are available.
void cTamerStatus::RefreshStats()
{
    CTamerUser* pTamer = GetPlayerTamerUser();
    // The model view shows the tamer whether the world camera sees it or not: its animation moves on
    // the tamer's own clock here.
    if (m_pTamerView != nullptr && pTamer != nullptr && pTamer->IsLoaded())
        pTamer->AdvanceAnimation();
    CTamerUser::sUSER_STAT* pStat = pTamer != nullptr ? pTamer->GetUserStat() : nullptr;
    // Without a tamer or stats the last shown numbers stay in place.
    if (pStat == nullptr)
        return;
    const GameFormula::sTAMER_KEY kKey = TamerKey(*pTamer);
    for (int r = 0; r < kStatCount; ++r) {
        cText* pText = m_apStatValue[static_cast<size_t>(r)];
        if (pText == nullptr)
            continue;
        // kStatApply turns the row into the apply code the bonus formula expects. Any bonus other
        // than zero, a negative one included, turns the value green; zero gives the normal grey.
        const bool bBonus = GameFormula::GetTamerEquipBonus(&kKey, kStatApply[r]) != 0;
        pText->SetColor(bBonus ? 0.0f : kGrey, bBonus ? 1.0f : kGrey, bBonus ? 0.0f : kGrey);
        pText->SetTextNumber(StatValue(*pStat, r));
    }
}

// Index kEquipCount means the device. An item with id 0 is an empty slot and comes back as null,
// so callers need only one test. The pointer leads to the data manager's own item, not a copy, and
// a non-null result also means that g_pDataMng exists.
cItemData* cTamerStatus::EquipItem(int i) const
{
    if (g_pDataMng == nullptr)
        return nullptr;
    cItemData* pItem = i == kEquipCount ? &g_pDataMng->GetEquip().GetDevice() : g_pDataMng->GetEquip().GetSlot(i);
    return pItem != nullptr && pItem->GetId() != 0 ? pItem : nullptr;
}

// Draws from back to front: background, slots, model, texts and then the friendship number. The
// friendship tooltip is requested here too, not in the mouse pass.
void cTamerStatus::RenderTamerTab()
{
    const CsPoint kRoot = GetRootClient();
    if (m_pTamerBack != nullptr)
        m_pTamerBack->Render();
    for (int i = 0; i <= kEquipCount; ++i) {
        sSLOT_RECT& kSlot = m_akEquip[static_cast<size_t>(i)];
        const CsPoint kAt = ScreenOf(kSlot);
        if (const cItemData* pItem = EquipItem(i)) {
            if (g_pIcon != nullptr) {
                g_pIcon->RenderItem(pItem, kAt.x, kAt.y, true);
                // The cooldown is looked up by item id in the item table, so it is drawn only when
                // the table is loaded.
                if (g_pItemMng != nullptr)
                    g_pIcon->RenderCoolTimeObj(kAt.x, kAt.y, 16.0f, FindRecord(g_pItemMng->GetItemMap(), pItem->GetId()));
            }
            // Locks are kept by item position. The device has a position of its own; the other
            // slots count up from kEquipPos.
            const int nPos = i == kEquipCount ? kDevicePos : kEquipPos + i;
            if (g_pDataMng != nullptr && g_pDataMng->IsLockedPos(nPos))
                RenderLockMask(kAt);
        }
        // Runs for empty slots as well, and after the icon and lock mask so that the state mark
        // lies on top of them.
        RenderSlotState(kSlot, kAt);
    }
    CTamerUser* pTamer = GetPlayerTamerUser();
    if (m_pTamerView != nullptr && pTamer != nullptr) {
        CsGBSubCamera* pCamera = UI::GetCameraView().GetSubCamera(kTamerCamera);
        m_pTamerView->BeginRender();
        m_pTamerView->RenderCharacter(pCamera, pTamer, false);
        // The character is drawn between BeginRender and EndRender, and EndRender places the
        // picture relative to the window's corner, so the view follows when the window is moved.
        m_pTamerView->EndRender(pCamera, kRoot.x + kViewAt.x, kRoot.y + kViewAt.y);
    }
    for (cText* pText : m_apStatValue)
        if (pText != nullptr)
            pText->Render();
    for (cText* pText : m_kTamerTexts)
        pText->Render();
    CsC_AvObject* pPartner = g_pCharMng != nullptr ? g_pCharMng->GetMyPelko(0) : nullptr;
    // The pool hands back a base pointer, so the class id has to be checked before the cast to
    // CPelkoUser.
    if (pPartner != nullptr && pPartner->GetClassID() == CHAR_CLASS_PELKO_USER && g_pIcon != nullptr) {
        const CPelkoUser::sUSER_STAT* pStat = static_cast<CPelkoUser*>(pPartner)->GetUserStat();
        if (pStat != nullptr)
            g_pIcon->RenderNumber(1, kFriendshipNumberSet, CharacterRecords::PartnerFriendship(*pStat),
                                  kRoot.x + kFriendshipAt.x, kRoot.y + kFriendshipAt.y, kFriendshipSize,
                                  kFriendshipSize, false);
    }
    const CsPoint kPoint = WindowPoint();
    if (m_kFriendship.PtInRect(kPoint) && g_pTooltipMng != nullptr && g_pTooltipMng->GetTooltip() != nullptr) {
        // This tooltip follows the cursor with a small 10 x 10 area instead of being tied to the
        // hovered rectangle.
        const CsPoint kCursor = g_pCursor != nullptr ? g_pCursor->GetPos() : CsPoint{};
        g_pTooltipMng->GetTooltip()->SetTooltip(kCursor.x, kCursor.y, kFriendshipArea.x, kFriendshipArea.y, 0,
                                               cTooltip::KIND_FRIENDSHIP, 1, 0);
    }
}

// Returns true when a slot took the mouse or the pointer is on a stat row. The drag test reads the
// slot states left by the previous pass, so it has to run before Apply is given the same slots.
bool cTamerStatus::MouseTamerTab(int nCursor)
{
    const CsPoint kPoint = WindowPoint();
    // With bInside false this looks for a slot that is still marked pressed although the pointer
    // has left it, which is how a drag begins.
    if (nCursor == CCursor::PRIMARY_HELD)
        EquipButtonUp(SlotMouseState::LEFT_PRESSED, false, kPoint);
    else if (nCursor == CCursor::SECONDARY_HELD)
        EquipButtonUp(SlotMouseState::RIGHT_PRESSED, false, kPoint);

    // Packs the filled slots at the front so that empty ones never reach Apply. With items only in
    // slots 2 and 5, entries 0 and 1 are used and the span has length 2.
    std::array<sSLOT_RECT*, kEquipCount + 1> apFilled{};
    size_t nFilled = 0;
    for (int i = 0; i <= kEquipCount; ++i)
        if (EquipItem(i) != nullptr)
            apFilled[nFilled++] = &m_akEquip[static_cast<size_t>(i)];
    const bool bTaken = SlotMouseState::Apply(nCursor, kPoint, std::span(apFilled.data(), nFilled));

    for (int i = 0; i <= kEquipCount; ++i) {
        cItemData* pItem = EquipItem(i);
        const sSLOT_RECT& kSlot = m_akEquip[static_cast<size_t>(i)];
        if (pItem != nullptr && kSlot.PtInRect(kPoint)) {
            RequestTooltip(kSlot, kTooltipItemWidth, cTooltip::KIND_ITEM, static_cast<int>(pItem->GetId()),
                           kWindowType, 0, pItem);
            // The slot rectangles do not overlap, so the first hit is the only one.
            break;
        }
    }
    CTamerUser* pTamer = GetPlayerTamerUser();
    for (int r = 0; r < kStatCount; ++r) {
        if (!m_akStatRow[static_cast<size_t>(r)].PtInRect(kPoint) || pTamer == nullptr)
            continue;
        const GameFormula::sTAMER_KEY kKey = TamerKey(*pTamer);
        const int nApply = kStatApply[r];
        cTooltip* pTooltip = g_pTooltipMng != nullptr ? g_pTooltipMng->GetTooltip() : nullptr;
        if (pTooltip != nullptr) {
            const CsRect& kRow = m_akStatRow[static_cast<size_t>(r)];
            const CsPoint kRoot = GetRootClient();
            // Anchored to the whole row, 124 wide and 17 high. The base value and the equipment
            // bonus go in separately, so the tooltip can show them apart.
            pTooltip->SetTooltip(kRoot.x + kRow.left, kRoot.y + kRow.top, kRow.right - kRow.left,
                                 kRow.bottom - kRow.top, kTooltipStatWidth, cTooltip::KIND_STAT_DETAIL, nApply, 0,
                                 TamerBaseValue(kKey, nApply), 0, GameFormula::GetTamerEquipBonus(&kKey, nApply), 0,
                                 0, 0, pTamer);
        }
        // The row claims the mouse even when there is no tooltip to fill.
        return true;
    }
    return bTaken;
}

// nButton is the pressed state to look for, and bInside tells whether the pointer must still be on
// the slot or must have left it. Only the first matching slot is handled.
void cTamerStatus::EquipButtonUp(int nButton, bool bInside, CsPoint kPoint)
{
    for (int i = 0; i <= kEquipCount; ++i) {
        sSLOT_RECT& kSlot = m_akEquip[static_cast<size_t>(i)];
        if (kSlot.nState != nButton || kSlot.PtInRect(kPoint) != bInside)
            continue;
        const int nPos = i == kEquipCount ? kDevicePos : kEquipPos + i;
        // An empty slot or a refusal by UseItem ends the call without a message and leaves the
        // slot state as it was. This comes before the lock test, so the waiting message appears
        // only for an item that UseItem accepted.
        if (g_pDataMng == nullptr || EquipItem(i) == nullptr || !g_pDataMng->UseItem(nPos))
            return;
        if (g_pDataMng->IsLockedPos(nPos)) {
            PrintMessageByCode(kMsgWaiting);
            return;
        }
        // The right button sends the item to an empty slot at once; the left one hangs it on the
        // cursor. The cursor is given the bare slot index for equipment but the full position for
        // the device.
        if (nButton == SlotMouseState::RIGHT_PRESSED)
            g_pDataMng->MoveToEmptySlot(nPos);
        else if (g_pCursor != nullptr)
            g_pCursor->SetIcon(CCursor::ICON_EQUIPMENT, i == kEquipCount ? kDevicePos : i, 1, &kSlot);
        // The cursor was given the slot's address, and a slot that is FIXED by now must keep that
        // state. Otherwise the pressed mark is cleared, or the next mouse pass would act on the
        // same press again.
        if (kSlot.nState != SlotMouseState::FIXED)
            kSlot.nState = SlotMouseState::NONE;
        return;
    }
}

// Where on the tab the item lands does not matter: the item is used by its inventory position and
// not by a target slot. The drop always counts as handled.
bool cTamerStatus::DropOnTamerTab(int nKind, int nPos)
{
    switch (nKind) {
    case CCursor::ICON_INVENTORY: {
        const CsItemMng::sINFO* pItem = g_pDataMng != nullptr ? g_pDataMng->GetInven().GetItemTable(nPos) : nullptr;
        // A missing data manager or table record gives kind 0, which fails both tests below, so
        // the use branch runs only with a valid g_pDataMng.
        const int nItemKind = pItem != nullptr ? CharacterRecords::ItemKind(*pItem) : 0;
        // Accessories, kinds 28 to 30, are turned away while the accessory window is open; the
        // other wearable kinds are not affected by it.
        const bool bAccessoryBusy = IsAccessoryKind(nItemKind) && cGameInterface::IsShowWindowSafe(WT_ACCESSORY);
        if ((IsWearableKind(nItemKind) || IsAccessoryKind(nItemKind)) && !bAccessoryBusy)
            g_pDataMng->UseItemByPos(nPos);
        else
            PrintMessageByCode(kMsgCannotEquip);
        break;
    }
    case CCursor::ICON_WAREHOUSE:
        PrintMessageByCode(kMsgFromWarehouse);
        break;
    // A piece dropped back on its own tab stays where it was, without a message.
    case CCursor::ICON_EQUIPMENT:
        break;
    default:
        PrintMessageByCode(kMsgCannotEquip);
        break;
    }
    // Runs after each case, refused drops included, so the icon does not stay on the cursor.
    if (g_pCursor != nullptr)
        g_pCursor->ReleaseIcon();
    return true;
}
