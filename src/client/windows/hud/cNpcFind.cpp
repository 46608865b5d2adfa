/*
 * Lists the map's finder NPCs once per Create and afterwards only refreshes how the lines look. A
 * line holds no NPC pointer, just the id in its tags; Update looks each id up again, shades the
 * line by distance, and closes the window when an NPC is gone. The mouse pass sets the hover and
 * selection state that Render turns into bars beneath the lines.
 */
#include "client/windows/hud/cNpcFind.h"

#include "client/shell/TranslateKorToEng.h"
#include "client/ui/cButton.h"
#include "client/ui/cScrollBar.h"
#include "client/ui/cSprite.h"
#include "client/windows/common/HudRecords.h"
#include "client/windows/common/PartnerBattle.h"
#include "client/world/characters/CNpc.h"
#include "client/world/characters/CNpcMng.h"
#include "client/world/characters/cCharImage.h"
#include "client/world/ICharacters.h"

#include <cmath>

namespace {

constexpr int kSilent = 23;  // UI sound 23: the buttons click without a sound
constexpr float kWhite = 0.98f;
constexpr float kGrey = 0.5f;
constexpr int kPortraitSize = 32;
constexpr int kPortraitRise = 12;
constexpr int kNameWidth = 110;
constexpr int kMarkWidth = 22;
constexpr int kMarkHeight = 14;
constexpr int kBarWidth = 170;
constexpr int kBarHeight = 22;
constexpr int kNameElement = 1;  // after the portrait or its blank

// A missing tamer or missing stats count as level 0, which MarkIndex treats like level 1.
int32_t PlayerTamerLevel()
{
    const CsC_AvObject* pTamer = GetCharacters().GetPlayerTamer();
    return pTamer != nullptr && pTamer->GetBaseStat() != nullptr ? pTamer->GetBaseStat()->m_nLevel : 0;
}

// Distance on the x-y plane, height ignored. The limit itself is out of range: dx 6600 and dy 8800
// give exactly 11000, so false.
bool IsInRange(const CNpc& kNpc, const NiPoint3& kFrom)
{
    const float dx = kNpc.GetPos().x - kFrom.x;
    const float dy = kNpc.GetPos().y - kFrom.y;
    return std::sqrt(dx * dx + dy * dy) < cNpcFind::kRange;
}

NiPoint3 PlayerTamerPos()
{
    NiPoint3 kPos(0.0f, 0.0f, 0.0f);
    GetCharacters().GetMyTamerPos(kPos);
    return kPos;
}

} // namespace

cNpcFind::~cNpcFind()
{
    // The manager deletes a closed window; one deleted while open gives its lines back here.
    m_kLines.Delete();
}

// The whole value is compared, not single bits: 18 (2 + 16) has no mark.
int cNpcFind::MarkIndexOfQuestState(uint32_t nState)
{
    switch (nState) {
    case 2: return 1;
    case 16: return 10;
    case 32: return 0;
    case 64: return 12;
    case 128: return 11;
    default: return kNoMark;
    }
}

int cNpcFind::MarkIndexOfType(int32_t nType)
{
    switch (nType) {
    case 2:
    case 9: return 3;
    case 3: return 6;
    case 4: return 4;
    case 5: return 5;
    case 6:
    case 20:
    case 21: return 7;
    case 7: return 13;
    case 8: return 14;
    case 10:
    case 15: return 15;
    case 11: return 16;
    default: return kNoMark;
    }
}

// The first match wins: quest talk, then quest state, then the NPC's type. A quest state without a
// mark falls through, so at level 1 an NPC with state 4 and type 9 gets mark 3.
int cNpcFind::MarkIndex(const CNpc& kNpc, int32_t nTamerLevel)
{
    if (nTamerLevel < 2) {
        if (kNpc.IsQuestTalk())
            return 2;
        if (const uint32_t* pState = kNpc.GetQuestMarkRecord()) {
            const int nMark = MarkIndexOfQuestState(*pState);
            if (nMark != kNoMark)
                return nMark;
        }
    }
    const CsNpcMng::sNPC* pRecord = kNpc.GetNpcRecord();
    return pRecord != nullptr ? MarkIndexOfType(HudRecords::NpcType(*pRecord)) : kNoMark;
}

void cNpcFind::Create(int)
{
    if (!BeginCreate())
        return;
    InitScript("NpcFind\\Win.tga", 798, 225, 224, 305, true);
    AddTitle(TranslateKorToEng(L"NPC 찾기"), 0, 0, 11, kWhite, kWhite, kWhite);
    m_pClose = AddButton(203, 6, 16, 16, 0, 16, "System\\Ch_Close.tga", kSilent);
    m_pFind = AddButtonType(69, 268, 76, 26, 0, TranslateKorToEng(L"찾기"), kSilent);
    // Nothing is chosen yet; the mouse pass enables the button with the first selection.
    m_pFind->SetEnable(false);
    m_pScrollBar = AddScrollBar(0, 198, 40, 16, 224, 16, 15, 12, 40, 212, 264, 7);
    m_kBars.Create(kBarWidth, kBarHeight);
    // Comes after AddScrollBar because BuildLines sets the bar's range and ties it to the list.
    BuildLines();
}

void cNpcFind::BuildLines()
{
    m_kLines.Delete();
    // Both indexes refer to the lines just deleted, so they must not survive a rebuild.
    m_nHover = -1;
    m_nSelected = -1;
    if (g_pNpcObjMng != nullptr) {
        const NiPoint3 kFrom = PlayerTamerPos();
        const int32_t nLevel = PlayerTamerLevel();
        g_pNpcObjMng->ForEachObject([&](CsC_AvObject* pObject) {
            // An unchecked cast: it relies on this manager holding nothing but CNpc objects.
            auto* pNpc = static_cast<CNpc*>(pObject);
            const CsNpcMng::sNPC* pRecord = pNpc->GetNpcRecord();
            // AddLine reads the record without a test, so NPCs without one have to be dropped
            // here.
            if (pRecord != nullptr && HudRecords::IsListedInFinder(*pRecord) && pNpc->IsShown())
                AddLine(*pNpc, kFrom, nLevel);
        });
    }
    if (m_pScrollBar != nullptr) {
        m_pScrollBar->SetRange(0, m_kLines.GetSize() + 2);
        m_kLines.SetScrollBar(m_pScrollBar);
    }
    m_bHoverShown = false;
    m_bSelectionShown = false;
    m_bPressed = false;
}

void cNpcFind::AddLine(CNpc& kNpc, const NiPoint3& kFrom, int32_t nTamerLevel)
{
    auto* pLine = new cString;
    cSprite* pPortrait = kNpc.GetPortrait() != nullptr ? kNpc.GetPortrait()->GetSprite(cCharImage::SIZE_SMALL)
                                                        : nullptr;
    if (pPortrait != nullptr) {
        pLine->AddSprite(pPortrait, 0, -kPortraitRise, kPortraitSize, kPortraitSize);
    } else {
        // The blank takes the portrait's place and width, so the name stays in its column and
        // remains element 1, where SetLineRange looks for it.
        cText::sTEXTINFO kBlank;
        kBlank.InitDefaultFont(9, kWhite, kWhite, kWhite);
        pLine->AddText(&kBlank)->m_nWidth = kPortraitSize;
    }
    cText::sTEXTINFO kName;
    kName.InitDefaultFont(9, kWhite, kWhite, kWhite);
    kName.SetText(kNpc.GetNpcRecord()->szName);
    pLine->AddText(&kName)->m_nWidth = kNameWidth;
    pLine->CalMaxSize();
    const int nMark = MarkIndex(kNpc, nTamerLevel);
    if (nMark != kNoMark)
        pLine->AddIcon(kMarkWidth, kMarkHeight, kMarkIconKind, nMark);
    pLine->m_anTag[TAG_NPC] = static_cast<int>(kNpc.GetNpcID());
    // Read before AddTail, so the size is this line's own index: 0 for the first.
    pLine->m_anTag[TAG_INDEX] = m_kLines.GetSize();
    // Needs the name element already added, or its colour would not be set.
    SetLineRange(*pLine, IsInRange(kNpc, kFrom));
    m_kLines.AddTail(pLine);
}

void cNpcFind::SetLineRange(cString& kLine, bool bInRange)
{
    kLine.m_anTag[TAG_ENABLED] = bInRange ? 1 : 0;
    if (cString::sELEMENT* pName = kLine.GetElement(kNameElement)) {
        const float fShade = bInRange ? kWhite : kGrey;
        pName->SetColor(fShade, fShade, fShade);
    }
}

bool cNpcFind::IsLineEnabled(int nLine) const
{
    const cString* pLine = m_kLines.GetString(nLine);
    return pLine != nullptr && pLine->m_anTag[TAG_ENABLED] == 1;
}

void cNpcFind::Update(float*)
{
    // After closing, Update returns at once in both cases, without touching the lines again.
    if (IsPlayerPartnerInBattle()) {
        CloseNoSound();
        return;
    }
    const NiPoint3 kFrom = PlayerTamerPos();
    for (cString* pLine : m_kLines.GetList()) {
        // Looked up by id on each pass, since a pointer kept from the building could outlive its
        // NPC.
        const CNpc* pNpc = g_pNpcObjMng != nullptr ? g_pNpcObjMng->GetNpc(static_cast<uint32_t>(pLine->m_anTag[TAG_NPC]))
                                                   : nullptr;
        if (pNpc == nullptr) {
            CloseNoSound();
            return;
        }
        SetLineRange(*pLine, IsInRange(*pNpc, kFrom));
    }
    UpdateMoveWindow();
}

void cNpcFind::Render()
{
    RenderScript();
    const CsPoint kRoot = GetRootClient();
    // The hover flag lasts for one drawing; the mouse pass must raise it again, so the bar goes
    // away when the cursor leaves. The selection flag stays until the list is rebuilt.
    if (m_bHoverShown) {
        RenderLineBar(m_kBars.GetHover(), m_kLines, m_nHover, kRoot.x + kHitX, kRoot.y + kListY, kLineGap);
        m_bHoverShown = false;
    }
    if (m_bSelectionShown)
        RenderLineBar(m_kBars.GetSelection(), m_kLines, m_nSelected, kRoot.x + kListX, kRoot.y + kListY, kLineGap);
    // Drawn last so that the bars lie behind portraits and names.
    m_kLines.Render(kRoot.x + kListX, kRoot.y + kListY, kLineGap, 0);
}

void cNpcFind::ResetDevice()
{
    ResetDeviceScript();
    m_kBars.ResetDevice();
    m_kLines.ResetDevice();
}

// Bars and lines are not child controls, so the base call does not cover them.
void cNpcFind::ResetChildPosition()
{
    cBaseWindow::ResetChildPosition();
    m_kBars.ResetDevice();
    m_kLines.ResetDevice();
}

// The list lets go of the scroll bar before DeleteScript frees it; in the other order it would
// hold a dangling pointer while its own lines are deleted.
void cNpcFind::Destroy()
{
    m_kLines.SetScrollBar(nullptr);  // the script's controls own the bar
    DeleteScript();
    m_pClose = nullptr;
    m_pFind = nullptr;
    m_pScrollBar = nullptr;
    m_kBars.Delete();
    m_kLines.Delete();
}

bool cNpcFind::OnEscape()
{
    Close(true);
    return true;
}
