// The loot notice windows' lines, queues and timing.
#include "client/windows/social/cBaseLoot.h"

#include "client/shell/event/ContentsStream.h"
#include "client/ui/CCursor.h"
#include "client/ui/cListBox.h"
#include "client/ui/cSprite.h"
#include "client/windows/common/LineOrigin.h"
#include "client/windows/social/CPartyContents.h"

#include "base/StringFormat.h"

#include <cstring>

namespace {

constexpr float kLootTextGrey = 0.98f;
constexpr int kLootTextPoints = 9;

// A text at (x, y) from the line's origin.
cString::sTEXT* AddLootText(cString& kLine, const std::wstring& strText, int x, int y)
{
    cText::sTEXTINFO kInfo;
    kInfo.InitDefaultFont(kLootTextPoints, kLootTextGrey, kLootTextGrey, kLootTextGrey);
    kInfo.SetText(strText);
    return kLine.AddText(&kInfo, line_origin::OffsetX(kLine, x), y);
}

// The model's record as its stream carries it: twelve 32-bit fields, the colours as their float bits.
// A stream shorter than the record leaves it as made (count 1, the rest 0).
CPartyContents::sLOOT_INFO ReadLootInfo(ContentsStream& kStream)
{
    CPartyContents::sLOOT_INFO kLoot;
    // The whole record must be present before the first field is read, so a short stream never
    // yields a half-filled record and its read position does not move.
    if (kStream.GetWritePos() < kStream.GetReadPos() + sizeof(kLoot))
        return kLoot;
    int32_t aFields[sizeof(kLoot) / sizeof(int32_t)] = {};
    for (int32_t& nField : aFields)
        kStream.ReadInt(nField);
    // Copying the bits instead of converting keeps the colours: 1.0f travels as the integer
    // 0x3F800000 and is 1.0f again here, where an assignment would make it 1065353216. The
    // record's fields must therefore stay 32 bits wide and in stream order.
    std::memcpy(&kLoot, aFields, sizeof(kLoot));
    return kLoot;
}

} // namespace

int cBaseLoot::RuleIconOf(int32_t nLootRule, int32_t nRandom)
{
    switch (nLootRule) {
    case 0: return 14;
    case 1: return nRandom != 0 ? 15 : 17;
    case 2: return 16;
    default: return 0;
    }
}

cBaseLoot::cBaseLoot(std::vector<int> kNotifyIDs) : m_kContents(this, std::move(kNotifyIDs)) {}

cBaseLoot::~cBaseLoot()
{
    Destroy();
    // Destroy leaves the queues alone, so waiting notices outlast a rebuild of the window; they
    // are dropped only here and, per member, in RemoveMember.
    m_kQueues.clear();
}

bool cBaseLoot::BindContents()
{
    return m_kContents.Bind() != nullptr;
}

void cBaseLoot::Create(int)
{
    BeginCreate();
}

void cBaseLoot::Destroy()
{
    // The frames point into the list's lines, so they go before the script deletes the controls.
    // The list pointer is cleared afterwards because AddLine, RemoveMember and Update_ForMouse
    // test it for null.
    m_kFrames.clear();
    DeleteScript();
    m_pList = nullptr;
}

void cBaseLoot::BuildWindow(int x, int y, int nWidth, int nHeight, int nAnchorX, int nAnchorY, int nListHeight)
{
    // Clears an earlier build first, so the method can run again on a window that already has a
    // list.
    Destroy();
    InitScript(nullptr, x, y, nWidth, nHeight, false, nAnchorX, nAnchorY, true);
    m_pList = new cListBox;
    m_pList->Init(GetRoot(), 0, 0, nWidth, nListHeight, nullptr, false);
    m_pList->SetItemHeight(kLineHeight);
    m_pList->SetItemGap(0, kLineGap);
    m_pList->SetShowHidden(true); // a hidden line keeps its place: each member has a fixed line
    AddChildControl(m_pList);
}

void cBaseLoot::AddLine(int32_t nSlot, const std::wstring& strMemberName)
{
    // A slot that already has a line keeps it, along with the name it was made with.
    if (m_pList == nullptr || m_kFrames.count(nSlot) != 0)
        return;
    sLOOT_FRAME kFrame;
    auto* pLine = new cString;
    auto* pBack = new cSprite;
    pBack->Init(nullptr, 6, 6, 201, 73, "Party\\Win_looting.tga", false, 1.0f, 1.0f, 1.0f);
    // Every element stands at its (x, y) from the line's origin, however wide the elements before it are.
    pLine->AddSprite(pBack, line_origin::OffsetX(*pLine, 0), 0)->SetDeleteControl(1);
    kFrame.pItemIcon = pLine->AddIcon(32, 32, 0, 0, 0, line_origin::OffsetX(*pLine, 7), 12);
    // The blank name, like the roll of 100 below, is a placeholder that ShowEntry replaces before
    // the line is first seen.
    kFrame.pItemName = AddLootText(*pLine, L" ", 52, 12);
    kFrame.pRuleIcon =
        pLine->AddIcon(21, 21, kRuleIconKind, RuleIconOf(0, 0), 0, line_origin::OffsetX(*pLine, 22), 46);
    AddLootText(*pLine, strMemberName, 52, 45);
    kFrame.pRoll = AddLootText(*pLine, L"100", 48, 64);
    // Every line is one list line tall, whatever its elements reach.
    pLine->SetSizeY(kLineHeight);

    auto* pItem = new cListBoxItem;
    pItem->SetItem(pLine);
    pItem->SetUserData(new sMemberIdx(nSlot));
    pItem->m_bShow = false;
    m_pList->AddItem(pItem);
    // The map receives a copy of the frame, so the line pointer has to be set before the emplace.
    kFrame.pLine = pItem;
    m_kFrames.emplace(nSlot, kFrame);
}

void cBaseLoot::QueueNotice(ContentsStream& kStream)
{
    // The item name follows the record in the stream, so the record must be read first.
    const CPartyContents::sLOOT_INFO kLoot = ReadLootInfo(kStream);
    sLOOT_ENTRY kEntry;
    // A stream that ends after the record leaves the name empty.
    if (!kStream.IsEnd())
        kStream.ReadWString(kEntry.strItemName);
    kEntry.nCount = kLoot.nCount;
    kEntry.nItemID = kLoot.nItemID;
    kEntry.nIconKind = kLoot.nIconKind;
    kEntry.nIconIndex = kLoot.nIconIndex;
    kEntry.nRoll = kLoot.nRoll;
    kEntry.fRed = kLoot.fRed;
    kEntry.fGreen = kLoot.fGreen;
    kEntry.fBlue = kLoot.fBlue;
    kEntry.nLootRule = kLoot.nLootRule;
    kEntry.nRandom = kLoot.nRandom;
    kEntry.nGradeRule = kLoot.nGradeRule;
    // Queues are keyed by the low 16 bits of the slot, so -1 would become 65535; RemoveMember
    // applies the same mask to find the queue again.
    const auto nSlot = static_cast<uint16_t>(kLoot.nSlot & 0xFFFF);
    std::list<sLOOT_ENTRY>& kQueue = m_kQueues[nSlot];
    kQueue.push_back(std::move(kEntry));
    // A size of 1 means nothing was on display for this member. Otherwise the front notice is
    // still running, and Update shows this one when its turn comes.
    if (kQueue.size() == 1)
        ShowEntry(nSlot, kQueue.front());
}

void cBaseLoot::ShowEntry(int32_t nSlot, const sLOOT_ENTRY& kEntry)
{
    const auto it = m_kFrames.find(nSlot);
    if (it == m_kFrames.end())
        return; // a notice for a member without a line runs its time unseen
    const sLOOT_FRAME& kFrame = it->second;
    kFrame.pLine->m_bShow = true;
    kFrame.pItemIcon->SetIcon(kEntry.nIconKind, kEntry.nItemID, kEntry.nCount, 0);
    kFrame.pItemName->SetColor(kEntry.fRed, kEntry.fGreen, kEntry.fBlue);
    kFrame.pItemName->SetTextWidth(kEntry.strItemName.c_str(), kNameWrap);
    // Stays empty for a roll of 0 or less, which also wipes the number left by the previous
    // notice.
    std::wstring strRoll;
    if (kEntry.nRoll > 0)
        IntToWString(strRoll, kEntry.nRoll);
    kFrame.pRoll->SetText(strRoll.c_str());
    kFrame.pRuleIcon->SetIcon(kRuleIconKind, RuleIconOf(kEntry.nLootRule, kEntry.nRandom), 0, 0);
}

void cBaseLoot::HideLine(int32_t nSlot)
{
    const auto it = m_kFrames.find(nSlot);
    if (it != m_kFrames.end())
        it->second.pLine->m_bShow = false;
}

void cBaseLoot::RemoveMember(int32_t nSlot)
{
    const auto it = m_kFrames.find(nSlot);
    // Without a line the queue is not touched either; its notices run out in Update.
    if (it == m_kFrames.end() || m_pList == nullptr)
        return;
    // The item is removed from the list while the frame still holds its pointer; erasing the frame
    // first would leave the iterator invalid.
    m_pList->RemoveItem(it->second.pLine);
    m_kFrames.erase(it);
    m_kQueues.erase(static_cast<uint16_t>(nSlot & 0xFFFF));
}

void cBaseLoot::Update(float* pfElapsed)
{
    const float fElapsed = pfElapsed != nullptr ? *pfElapsed : 0.0f;
    // At most one notice ends per frame; the queues after it wait for the next frame.
    for (auto& [nSlot, kQueue] : m_kQueues) {
        // An emptied queue stays in the map and is passed over until the member's next notice.
        if (kQueue.empty())
            continue;
        sLOOT_ENTRY& kShown = kQueue.front();
        // Only the front notice loses time, so those behind it keep their full 3 seconds: of two
        // notices queued together, the second appears after about 3 seconds and ends after about
        // 6. Time overshot by a long frame is not taken from the next notice.
        kShown.fTimeLeft -= fElapsed;
        if (kShown.fTimeLeft > 0.0f)
            continue;
        // The line is hidden first and shown again by ShowEntry only if another notice waits, so
        // the last notice leaves the line hidden.
        HideLine(nSlot);
        kQueue.pop_front();
        if (!kQueue.empty())
            ShowEntry(nSlot, kQueue.front());
        return;
    }
}

int cBaseLoot::Update_ForMouse()
{
    // The base result only decides whether the list hears of the cursor; it is not passed on to
    // the caller.
    if (cBaseWindow::Update_ForMouse() != 0 && m_pList != nullptr && g_pCursor != nullptr) {
        const CsPoint kPos = g_pCursor->GetPos();
        m_pList->Update_ForMouse(kPos.x, kPos.y);
    }
    return 0;
}

void cBaseLoot::Render()
{
    RenderScript();
}

void cBaseLoot::ResetDevice()
{
    ResetDeviceScript();
}
