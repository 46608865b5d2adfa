/*
 * Keeps a screen panel in step with one selected character. SetTargetObject is the entry point: it
 * stores the target, fills in name and title, hands the buff list to the target buff row and, for
 * monsters, has SetupMonster derive rank, attribute arrow and element slots. Update then refreshes
 * what changes over time (level, health, count-down and clock frame), and Render draws from the
 * stored results. Create builds sprites, bars and texts as one set, so drawing and device resets
 * test only the frame pointer. The target is borrowed, so it must be replaced or cleared before
 * the character is destroyed.
 */
#include "client/windows/hud/cTargetWindow.h"

#include "client/network/GameRules.h"
#include "client/table/CsNatureMng.h"
#include "client/table/CsNpcMng_records.h"
#include "client/ui/CCursor.h"
#include "client/ui/cGameInterface.h"
#include "client/ui/cProgressBar.h"
#include "client/ui/cSprite.h"
#include "client/ui/cString.h"
#include "client/ui/cText.h"
#include "client/windows/OwnedControls.h"
#include "client/windows/common/HudFrameRecords.h"
#include "client/windows/common/HudFrameSupport.h"
#include "client/windows/hud/cBuffInfo.h"
#include "client/windows/common/cPopUpWindow.h"
#include "client/windows/common/cTooltip.h"
#include "client/world/characters/CCharMng.h"
#include "client/world/characters/CMonster.h"
#include "client/world/characters/CNpc.h"
#include "client/world/characters/CPelko.h"
#include "client/world/characters/CTamer.h"
#include "client/world/characters/CharacterPools.h"
#include "client/world/IWorldHost.h"

#include "client/shell/IMessageBoxes.h"

#include <climits>
#include <cmath>
#include <cwchar>
#include <string>

namespace {

constexpr int kTooltipWidth = 210;
constexpr int kMenuWidth = 130;
constexpr int kElementLeft = 220;
constexpr int kElementPitch = 27;
constexpr int kElementHover = 25;
constexpr int kElementGroup = 2;  // the type icons' element group
constexpr int kFirstElement = 16;
constexpr int kClockFrames = 10;
constexpr float kClockFrameTime = 0.1f;
constexpr float kPi = 3.14159265f;
// Indexed by eARROW and added to kArrowOrigin. ARROW_UP gives (-40, -6), ARROW_LEFT (-60, 14) and
// ARROW_DOWN (-40, 54), the same places where Create puts the three sprites, so both must change
// together.
const CsPoint kArrowOffset[3] = {{0, -20}, {-20, 0}, {0, 40}};
const CsPoint kArrowOrigin = {-40, 14};

CsC_AvObject* PartnerObject()
{
    return hud_frames::PlayerPartner();
}

// Monsters and CPelko objects share this record type, which lets SetupMonster compare the target
// with the partner field by field. Other objects give null.
const CsPelkoMng::sINFO* CreatureOf(CsC_AvObject* pObject)
{
    if (CMonster* pMonster = AsMonster(pObject))
        return pMonster->GetTableInfo();
    if (CPelko* pPelko = AsPelko(pObject))
        return pPelko->GetTableInfo();
    return nullptr;
}

cBuffInfo* TargetBuffRow()
{
    return cGameInterface::GetWindowSafe<cBuffInfo>(cBuffInfo::SUB_TARGET);
}

// The kind picks the cast, and the cast is checked again before use. Kinds without a buff list,
// such as NPCs, give null, which is also what SetTargetObject passes to empty the row.
cBuffList* BuffListOf(CsC_AvObject* pObject)
{
    switch (hud_frames::KindOf(pObject)) {
    case CHAR_CLASS_PELKO_USER:
    case CHAR_CLASS_PELKO:
        return AsPelko(pObject) != nullptr ? AsPelko(pObject)->GetBuffList() : nullptr;
    case CHAR_CLASS_MONSTER:
        return AsMonster(pObject) != nullptr ? AsMonster(pObject)->GetBuffList() : nullptr;
    case CHAR_CLASS_TAMER_USER:
    case CHAR_CLASS_TAMER:
        return AsTamer(pObject) != nullptr ? AsTamer(pObject)->GetBuffList() : nullptr;
    default:
        return nullptr;
    }
}

template <size_t N> void DeleteAll(std::array<std::unique_ptr<cSprite>, N>& kSprites)
{
    for (std::unique_ptr<cSprite>& p : kSprites)
        p.reset();
}

// Unlike DeleteAll, this dereferences each element, so it may run only while the sprites made by
// Create exist.
template <size_t N> void ResetAll(const std::array<std::unique_ptr<cSprite>, N>& kSprites)
{
    for (const std::unique_ptr<cSprite>& p : kSprites)
        p->ResetDevice();
}

// Ranks 2 to 8 are split between this test and IsRankB with no overlap. Ranks below 2 or above 8
// match neither and get no mark and the plain badge.
bool IsRankC(int nRank) { return nRank == 2 || nRank == 5 || nRank == 7; }
bool IsRankB(int nRank) { return nRank == 3 || nRank == 4 || nRank == 6 || nRank == 8; }

// The clock animation: seven frames of the first picture, then the other three.
const char* const kClockFiles[4] = {"TargetWindow\\Time\\Ani_01.tga", "TargetWindow\\Time\\Ani_02.tga",
                                    "TargetWindow\\Time\\Ani_03.tga", "TargetWindow\\Time\\Ani_04.tga"};
// Frames 0 to 6 give picture 0, then 7, 8 and 9 give 1, 2 and 3. kClockFrames must stay at 10, or
// the result runs past the four pictures.
int ClockPicture(int nFrame) { return nFrame < 7 ? 0 : nFrame - 6; }

} // namespace

cTargetWindow::~cTargetWindow()
{
    Destroy();
}

// The result is read from the monster's attribute against the partner's. Equal attributes from 1
// to 5 give ARROW_LEFT; monster 2 against partner 3 gives ARROW_DOWN, while monster 3 against
// partner 2 gives ARROW_UP. A monster attribute outside 1 to 5, including 0, gives ARROW_UP
// whatever the partner has.
int cTargetWindow::CompareAttribute(int nMonster, int nPartner)
{
    const int m = nMonster;
    const int a = nPartner;
    switch (m) {
    case 1:
        return a == 1 ? ARROW_LEFT : ARROW_UP;
    case 2:
        return a == 1 || a == 3 ? ARROW_DOWN : a == 2 ? ARROW_LEFT : ARROW_UP;
    case 3:
        return a == 1 || a == 4 ? ARROW_DOWN : a == 3 ? ARROW_LEFT : ARROW_UP;
    case 4:
        return a == 1 || a == 2 ? ARROW_DOWN : a == 4 ? ARROW_LEFT : ARROW_UP;
    case 5:
        return a == 5 ? ARROW_LEFT : ARROW_DOWN;
    default:
        return ARROW_UP;
    }
}

// Three bands: below 0 gives 135 degrees, 0 to 10 gives 45, and above 10 gives 315. The 0 that
// SetupMonster uses when there is no partner therefore lands in the middle band.
int cTargetWindow::ElementAngle(int nRelation)
{
    if (nRelation < 0)
        return 135;
    if (nRelation <= 10)
        return 45;
    return 315;
}

void cTargetWindow::CloseInternal()
{
    cBaseWindow::CloseInternal();
    m_pTarget = nullptr;
}

void cTargetWindow::Destroy()
{
    // The text list owns the three cText objects, so the raw pointers are dropped together with
    // the script. SetTargetObject and Update test them for null and skip the texts from here on.
    DeleteScript();
    m_pTitle = m_pName = m_pLevel = nullptr;
    for (std::unique_ptr<cSprite>* pp :
         {&m_pFrame, &m_pFrameTitle, &m_pMarkC, &m_pMarkB, &m_pBadge, &m_pBadgeC,
          &m_pBadgeB, &m_pNoTargetMask, &m_pOwnedMask, &m_pCountBack, &m_pCountMask})
        pp->reset();
    DeleteAll(m_apCompare);
    DeleteAll(m_apArrow);
    DeleteAll(m_apClock);
    DeleteAll(m_apElementButton);
    m_pHealthBar.reset();
    m_pCountBar.reset();
    // Each line is emptied through Delete before its cString is released.
    for (std::unique_ptr<cString>* pp : {&m_pAttributeLine, &m_pElementLine, &m_pTypeLine}) {
        if (*pp != nullptr)
            (*pp)->Delete();
        pp->reset();
    }
}

void cTargetWindow::Create(int nValue)
{
    (void)nValue;
    if (!BeginCreate())
        return;
    InitScript(nullptr, DESIGN_X, 12, 223, 72, false, ANCHOR_CENTER, ANCHOR_NONE);
    cWindow* pRoot = GetRoot();
    m_pFrame = MakeOwnedSprite(pRoot, 0, 0, 223, 65, "TargetWindow\\MonsterTarget.tga");
    m_pFrameTitle = MakeOwnedSprite(pRoot, 0, 0, 223, 65, "TargetWindow\\MonsterTarget2.tga");
    m_pMarkC = MakeOwnedSprite(pRoot, 152, -7, 77, 80, "TargetWindow\\CMonster_Mark.tga");
    m_pMarkB = MakeOwnedSprite(pRoot, 152, -7, 77, 80, "TargetWindow\\BMonster_Mark.tga");
    m_pBadge = MakeOwnedSprite(pRoot, 203, 46, 29, 29, "TargetWindow\\PelknMonsterlevel.tga");
    m_pBadgeC = MakeOwnedSprite(pRoot, 203, 46, 29, 29, "TargetWindow\\CMonster_Level.tga");
    m_pBadgeB = MakeOwnedSprite(pRoot, 203, 46, 29, 29, "TargetWindow\\BMonster_Level.tga");
    m_pNoTargetMask = MakeOwnedSprite(pRoot, 0, 0, 232, 75, "TargetWindow\\Mask_1.tga");
    // The masks are drawn at 60 percent opacity, so what lies beneath them stays visible.
    m_pNoTargetMask->SetColorA(1.0f, 1.0f, 1.0f, 0.6f);
    m_pOwnedMask = MakeOwnedSprite(pRoot, 0, 0, 232, 75, "TargetWindow\\Mask_2.tga");
    m_pOwnedMask->SetColorA(1.0f, 1.0f, 1.0f, 0.6f);
    const char* const kCompare[5] = {"PelkoStatus\\Up.tga", "PelkoStatus\\Down.tga", "PelkoStatus\\Eq.tga",
                                     "PelkoStatus\\Best.tga", "PelkoStatus\\Worst.tga"};
    // The array order fixes which picture each index gets. These sprites have no parent window,
    // and Render does not draw them itself.
    for (size_t i = 0; i < m_apCompare.size(); ++i)
        m_apCompare[i] = MakeOwnedSprite(nullptr, 0, 0, 19, 19, kCompare[i]);
    for (int i = 0; i < ELEMENT_COUNT; ++i)
        m_apElementButton[static_cast<size_t>(i)] = MakeOwnedSprite(pRoot, kElementLeft + kElementPitch * i, 24, 27, 27,
                                                                    "PelkoStatus\\Element\\button_gold_small.tga");
    m_apArrow[ARROW_UP] = MakeOwnedSprite(pRoot, -40, -6, 40, 20, "PelkoStatus\\Element\\data_arrow_up.tga");
    m_apArrow[ARROW_LEFT] = MakeOwnedSprite(pRoot, -60, 14, 20, 40, "PelkoStatus\\Element\\data_arrow_left.tga");
    m_apArrow[ARROW_DOWN] = MakeOwnedSprite(pRoot, -40, 54, 40, 20, "PelkoStatus\\Element\\data_arrow_down.tga");
    m_pCountBack = MakeOwnedSprite(pRoot, 150, 79, 79, 15, "TargetWindow\\Time\\TimeBar_BG.tga");
    m_pCountMask = MakeOwnedSprite(pRoot, 150, 79, 79, 15, "TargetWindow\\Time\\TimeBar_BGMask.tga");
    m_pCountBar = hud_frames::MakeBar(pRoot, 153, 82, 73, 9, "TargetWindow\\Time\\TimeBar.tga");
    for (size_t i = 0; i < m_apClock.size(); ++i)
        m_apClock[i] = MakeOwnedSprite(pRoot, 126, 76, 23, 23, kClockFiles[i]);
    m_pHealthBar = hud_frames::MakeBar(pRoot, 7, 40, 146, 8, "TargetWindow\\HpBar1.tga");

    cText::sTEXTINFO kInfo;
    kInfo.InitDefaultFont(9, 0.98f, 0.98f, 0.98f);
    kInfo.uAlign = cText::ALIGN_CENTER;
    m_pTitle = AddText(&kInfo, 80, 1);
    m_pName = AddText(&kInfo, 80, 15);
    m_pLevel = AddText(&kInfo, 217, 54);
    m_pAttributeLine = std::make_unique<cString>();
    m_pElementLine = std::make_unique<cString>();
    m_pTypeLine = std::make_unique<cString>();
    // A target may have been set before the controls existed, in which case its texts and icon
    // lines were skipped. Setting it again fills them now.
    if (m_pTarget != nullptr)
        SetTargetObject(m_pTarget);
}

// Hides the window but keeps m_pTarget, whereas CloseInternal forgets it.
bool cTargetWindow::Close(bool bSound)
{
    if (!IsEnableWindow())
        return false;
    if (bSound)
        PlayCloseSound();
    SetShowWindow(false);
    return true;
}

// Returns everything SetupMonster derives, apart from the rank, to its empty state. The null test
// lets it run before Create and after Destroy, when the lines do not exist.
void cTargetWindow::ClearLines()
{
    for (cString* pLine : {m_pAttributeLine.get(), m_pElementLine.get(), m_pTypeLine.get()})
        if (pLine != nullptr)
            pLine->Delete();
    m_anElementSlot = {-1, -1, -1};
    m_anElementValue = {};
    m_anAngle = {};
    m_nElementCount = 0;
    m_nArrow = ARROW_NONE;
    m_nAttribute = 0;
    m_nMonsterType = 0;
}

void cTargetWindow::SetTargetObject(CsC_AvObject* pObject)
{
    // State of the previous target goes first, so that every path below starts clean. The -1 in
    // m_nShownSeconds matches none of the seconds that are announced, so a new target can announce
    // its first one.
    m_pTarget = nullptr;
    m_nRank = 0;
    m_bCountDown = false;
    m_nShownSeconds = -1;
    cBuffInfo* pBuffRow = TargetBuffRow();
    if (pObject == nullptr) {
        SetShowWindow(false);
        if (pBuffRow != nullptr)
            pBuffRow->SetBuff(nullptr);
        if (g_pPopUpWindow != nullptr)
            g_pPopUpWindow->CloseIfKind(cPopUpWindow::KIND_TAMER);
        ClearLines();
        return;
    }
    SetShowWindow(true);
    // SetupMonster reads m_pTarget rather than taking a parameter, so it has to be stored before
    // that call.
    m_pTarget = pObject;

    const int nKind = hud_frames::KindOf(pObject);
    const wchar_t* szName = pObject->GetName() != nullptr ? pObject->GetName() : L"";
    std::wstring strTitle;
    std::wstring strName = szName;
    if (nKind == CHAR_CLASS_MONSTER) {
        const CMonster* pMonster = AsMonster(pObject);
        if (const CsMonsterMng::sINFO* pRecord = pMonster != nullptr ? pMonster->GetMonsterRecord() : nullptr) {
            // The record's name replaces the object's own. wcsnlen stops at the end of the fixed
            // array, so a name that fills it without a terminator is still read within bounds.
            strName = std::wstring(pRecord->szName, wcsnlen(pRecord->szName, std::size(pRecord->szName)));
            const wchar_t* szTitle = hud_frames::Records::Title(*pRecord);
            strTitle = std::wstring(szTitle, wcsnlen(szTitle, std::size(pRecord->szSecondName)));
        }
    } else if (nKind == CHAR_CLASS_NPC) {
        const CNpc* pNpc = AsNpc(pObject);
        if (const CsNpcMng::sNPC* pRecord = pNpc != nullptr ? pNpc->GetNpcRecord() : nullptr)
            strTitle = std::wstring(pRecord->szTitle, wcsnlen(pRecord->szTitle, std::size(pRecord->szTitle)));
    }
    if (m_pName != nullptr) {
        m_pName->SetText(strName.c_str());
        m_pTitle->SetText(strTitle.c_str());
    }
    // Render picks the frame picture by this flag, so it is set for targets without a title too.
    m_bHasTitle = !strTitle.empty();

    if (pBuffRow != nullptr)
        pBuffRow->SetBuff(BuffListOf(pObject));
    // Icons are appended to the lines, so the old ones must be gone before SetupMonster adds new
    // ones. Targets that are not monsters simply keep the empty lines.
    ClearLines();
    if (nKind == CHAR_CLASS_MONSTER)
        SetupMonster();
    // Starting at frame 0 also makes the next Update fill the count-down bar at once, because
    // UpdateCountDown works only on that frame.
    m_nClockFrame = 0;
    m_fClockTimer = 0.0f;
}

// Works in stages and stops at the first missing record: rank and type need the monster record,
// elements and attribute need the creature record, and the arrow also needs a partner. Whatever is
// not reached keeps the values from ClearLines.
void cTargetWindow::SetupMonster()
{
    const CMonster* pMonster = AsMonster(m_pTarget);
    const CsMonsterMng::sINFO* pRecord = pMonster != nullptr ? pMonster->GetMonsterRecord() : nullptr;
    if (pRecord == nullptr)
        return;
    m_nRank = hud_frames::Records::Rank(*pRecord);
    m_nMonsterType = hud_frames::Records::MonsterType(*pRecord);
    // Types other than 1 and 3 have no icon.
    if ((m_nMonsterType == 1 || m_nMonsterType == 3) && m_pTypeLine != nullptr) {
        m_pTypeLine->AddIcon(19, 19, 32, m_nMonsterType == 1 ? 0 : 1);
        m_pTypeLine->AddBlank(20);
    }
    const CsPelkoMng::sINFO* pCreature = CreatureOf(m_pTarget);
    if (pCreature == nullptr)
        return;
    const CsPelkoMng::sINFO* pPartner = CreatureOf(PartnerObject());
    for (int k = 0; k < ELEMENT_COUNT; ++k) {
        const int nElement = hud_frames::Records::Element(*pCreature, k);
        if (nElement == 0)
            continue;
        // Filled slots are packed to the left. If the record's slots hold 0, 17 and 18, buttons 0
        // and 1 are used, m_anElementSlot becomes {1, 2, -1} and the icon numbers are 1 and 2.
        const int nButton = m_nElementCount++;
        if (m_pElementLine != nullptr)
            m_pElementLine->AddIcon(25, 25, 22, kElementGroup, nElement - kFirstElement, 1, 1);
        // The partner's element is taken from the same record slot k, not from the packed button
        // number. Without a partner or the nature table the relation counts as 0.
        const int nRelation = pPartner != nullptr && g_pNatureMng != nullptr
                                  ? g_pNatureMng->GetValue(hud_frames::Records::Element(*pPartner, k), nElement)
                                  : 0;
        m_anAngle[static_cast<size_t>(nButton)] = ElementAngle(nRelation);
        m_anElementSlot[static_cast<size_t>(nButton)] = k;
        m_anElementValue[static_cast<size_t>(nButton)] = nElement;
    }
    m_nAttribute = hud_frames::Records::Attribute(*pCreature);
    // Attributes count from 1 and icons from 0. Attribute 0 adds no icon.
    if (m_pAttributeLine != nullptr && m_nAttribute >= 1)
        m_pAttributeLine->AddIcon(40, 40, 37, m_nAttribute - 1);
    // Without a partner the arrow stays ARROW_NONE and Render draws none.
    if (pPartner != nullptr)
        m_nArrow = CompareAttribute(m_nAttribute, hud_frames::Records::Attribute(*pPartner));
}

bool cTargetWindow::IsOwnedByOther() const
{
    const CMonster* pMonster = AsMonster(m_pTarget);
    // Owner ID 0 means that nobody owns the monster. Without the character manager the owner
    // cannot be compared, so the answer is false and the mask stays off.
    if (pMonster == nullptr || pMonster->GetOwnerID() == 0 || g_pCharMng == nullptr)
        return false;
    const uint32_t nOwner = pMonster->GetOwnerID();
    return !g_pCharMng->IsMyTamerUID(nOwner) && !g_pCharMng->IsMyPelkoUID(nOwner);
}

void cTargetWindow::Update(float* pfElapsed)
{
    const float fElapsed = pfElapsed != nullptr ? *pfElapsed : 0.0f;
    if (m_pTarget != nullptr && m_pLevel != nullptr) {
        const hud_frames::sGAUGES kGauges = hud_frames::GaugesOf(m_pTarget);
        wchar_t szLevel[32] = {};
        hud_frames::FormatLevel(szLevel, std::size(szLevel), kGauges.nLevel);
        m_pLevel->SetText(szLevel);
        // INT_MAX as health is a marker, not an amount: the bar is given equal maximum and value
        // and so shows full.
        if (kGauges.nHP == INT_MAX) {
            hud_frames::SetBar(m_pHealthBar.get(), INT_MAX, INT_MAX);
        } else {
            // A living target never shows an empty bar.
            const int nShown = m_pTarget->m_bDie == 0 ? std::max(kGauges.nHP, 3) : kGauges.nHP;
            hud_frames::SetBar(m_pHealthBar.get(), kGauges.nMaxHP, nShown);
        }
    }
    for (int i = 0; i < ELEMENT_COUNT; ++i)
        if (cSprite* pButton = m_apElementButton[static_cast<size_t>(i)].get())
            pButton->SetPos(kElementLeft + kElementPitch * i, 24);
    if (m_nArrow != ARROW_NONE && m_apArrow[static_cast<size_t>(m_nArrow)] != nullptr)
        m_apArrow[static_cast<size_t>(m_nArrow)]->SetPos(kArrowOrigin.x + kArrowOffset[m_nArrow].x,
                                                          kArrowOrigin.y + kArrowOffset[m_nArrow].y);
    // Runs before the clock advances, so a freshly set target is still on frame 0 here and gets
    // its bar values in the first Update.
    UpdateCountDown();
    m_fClockTimer += fElapsed;
    // The loop catches up after a long frame and keeps the remainder. With an empty timer, 0.25 s
    // moves the clock two frames and leaves about 0.05 s for the next call.
    while (m_fClockTimer >= kClockFrameTime) {
        m_fClockTimer -= kClockFrameTime;
        m_nClockFrame = (m_nClockFrame + 1) % kClockFrames;
    }
}

void cTargetWindow::UpdateCountDown()
{
    const CMonster* pMonster = AsMonster(m_pTarget);
    m_bCountDown = pMonster != nullptr && pMonster->GetExpireTime() != 0;
    // The bar is refreshed only on frame 0, which comes round about once a second, since ten
    // frames take 0.1 s each. The flag above is still updated on every call, so the clock
    // disappears as soon as the expire time is 0.
    if (!m_bCountDown || m_nClockFrame != 0 || m_pCountBar == nullptr)
        return;
    const int nTotal = static_cast<int>(pMonster->GetLifeTime());
    const int nLeft = static_cast<int>(pMonster->GetExpireTime()) - net::GetGameServerTime();
    hud_frames::SetBar(m_pCountBar.get(), nTotal, nLeft);
    // Frame 0 can span several updates, so the last value is remembered to print each second once.
    // At 5 the message appears, further updates at 5 stay silent, and 4 prints again; 0 and values
    // above 5 print nothing.
    if (nLeft != m_nShownSeconds && nLeft >= 1 && nLeft <= 5) {
        const wchar_t* szName = const_cast<CMonster*>(pMonster)->GetName();
        // The message call gets a pointer to writable text, so the name is copied instead of
        // passing the object's own string.
        std::wstring strName = szName != nullptr ? szName : L"";
        int nSeconds = nLeft;
        PrintMessageByCode(kCountDownMessage, strName.data(), &nSeconds);
    }
    m_nShownSeconds = nLeft;
    // Green while more than a fifth of the life time is left. With a total of 60, 13 is still
    // green and 12 turns red. A total of 0 or less is red as well.
    if (nTotal > 0 && static_cast<float>(nLeft) > 0.2f * static_cast<float>(nTotal))
        m_pCountBar->SetColor(0.0f, 0.98f, 0.0f);
    else
        m_pCountBar->SetColor(0.98f, 0.1f, 0.1f);
}

int cTargetWindow::Update_ForMouse()
{
    // The type, attribute and element icons stand partly outside the window's own rectangle, so their
    // tooltips do not wait for the mouse to be over the window.
    const int nResult = cBaseWindow::Update_ForMouse();
    if (!IsShowWindow() || hud_frames::KindOf(m_pTarget) != CHAR_CLASS_MONSTER || g_pCursor == nullptr)
        return nResult;
    cTooltip* pTooltip = hud_frames::MainTooltip();
    if (pTooltip == nullptr)
        return nResult;
    const CsPoint kRoot = GetRootClient();
    // The hit areas below are in window coordinates, while the tooltip positions are built from
    // the root's client position.
    const CsPoint kLocal = MousePosToWindowPos(g_pCursor->GetPos().x, g_pCursor->GetPos().y);
    CsRect kType, kAttribute, kElement;
    kType.SetPosSize(0, 54, 19, 19);
    kAttribute.SetPosSize(-40, 14, 40, 40);
    kElement = {kElementLeft, 24, 395, 49};
    if (kType.PtInRect(kLocal)) {
        pTooltip->SetTooltip(kRoot.x + 19, kRoot.y + 54, 0, 0, kTooltipWidth, cTooltip::KIND_AGGRESSION,
                             m_nMonsterType, 0);
        return nResult;
    }
    if (kAttribute.PtInRect(kLocal)) {
        const auto* pBuffs =
            cGameInterface::GetShownWindowSafe<const cBuffInfo>(cBuffInfo::SUB_TAMER);
        // The tamer's overflow panel lies over the icon while open.
        if (pBuffs == nullptr || !pBuffs->IsPanelOpen(0))
            pTooltip->SetTooltip(kRoot.x + 40, kRoot.y + 54, 0, 0, kTooltipWidth, cTooltip::KIND_TARGET_ATTRIBUTE,
                                 m_nAttribute, 0);
        return nResult;
    }
    if (kElement.PtInRect(kLocal)) {
        // The hover pitch reaches past the three slots: only a filled slot answers.
        const int k = (kLocal.x - kElementLeft) / kElementHover;
        // Slots are packed, so a value of -1 marks the end of the filled ones. At x = 275 the
        // division gives (275 - 220) / 25 = 2, the last slot; x = 300 gives 3 and is rejected
        // before the arrays are read.
        if (k >= 0 && k < ELEMENT_COUNT && m_anElementSlot[static_cast<size_t>(k)] >= 0)
            pTooltip->SetTooltip(kRoot.x + kElementHover * k + kElementHover, kRoot.y + 54, 0, 0, kTooltipWidth,
                                 cTooltip::KIND_TARGET_NATURE, m_anElementValue[static_cast<size_t>(k)], 0);
    }
    return nResult;
}

bool cTargetWindow::OnRButtonUp(CsPoint kPos)
{
    if (!IsShowWindow() || !IsInWindow(kPos) || hud_frames::IsRefusingPlayMode() || m_pTarget == nullptr)
        return false;
    const int nKind = hud_frames::KindOf(m_pTarget);
    // Only these two kinds have a menu. The _USER kinds, monsters and NPCs return false without
    // opening anything.
    if (nKind != CHAR_CLASS_PELKO && nKind != CHAR_CLASS_TAMER)
        return false;
    hud_frames::OpenPopup(kPos.x + 15, kPos.y, kMenuWidth, 0,
                          nKind == CHAR_CLASS_PELKO ? cPopUpWindow::KIND_PELKO : cPopUpWindow::KIND_TAMER,
                          m_pTarget->GetID());
    return true;
}

bool cTargetWindow::OnEscape()
{
    // The release goes through the world host; m_pTarget is not touched in this method. The buff
    // row is emptied here directly.
    GetWorldHost().SetTarget(nullptr, false);
    if (cBuffInfo* pBuffRow = TargetBuffRow())
        pBuffRow->SetBuff(nullptr);
    return true;
}

void cTargetWindow::Render()
{
    // Create makes all the controls together and Destroy releases them together, so this one test
    // covers each pointer used below.
    if (m_pFrame == nullptr)
        return;
    const CsPoint kRoot = GetRootClient();
    (m_bHasTitle ? m_pFrameTitle.get() : m_pFrame.get())->Render();
    if (m_pTarget == nullptr) {
        RenderScript();
        m_pBadge->Render();
        m_pHealthBar->Render();
        m_pNoTargetMask->Render();
    } else {
        if (IsRankC(m_nRank))
            m_pMarkC->Render();
        else if (IsRankB(m_nRank))
            m_pMarkB->Render();
        hud_frames::RenderPortrait(m_pTarget, kRoot.x + 162, kRoot.y + 4, 57, 57);
        // Visible for every rank except 3, 4, 6 and 8, which are exactly the ranks that use the B
        // badge.
        m_pLevel->SetVisible(m_nRank <= 1 || IsRankC(m_nRank) || m_nRank > 8);
        RenderScript();
        (IsRankC(m_nRank) ? m_pBadgeC.get() : IsRankB(m_nRank) ? m_pBadgeB.get() : m_pBadge.get())->Render();
        m_pHealthBar->Render();
        // The order matters: the mask dims the frame, portrait and bar drawn so far, while the
        // element buttons, icon lines and arrow come later and keep their full colour.
        if (IsOwnedByOther())
            m_pOwnedMask->Render();
        for (int i = 0; i < m_nElementCount; ++i) {
            cSprite* pButton = m_apElementButton[static_cast<size_t>(i)].get();
            // Angles are stored in degrees and converted to radians here. The pivot 13.5 is the
            // centre of the 27 pixel button, so it turns in place.
            pButton->SetRotation(static_cast<float>(m_anAngle[static_cast<size_t>(i)]) * kPi / 180.0f, 13.5f,
                                 13.5f);
            pButton->Render();
        }
        m_pTypeLine->Render(kRoot.x, kRoot.y + 54);
        m_pAttributeLine->Render(kRoot.x - 40, kRoot.y + 14);
        m_pElementLine->Render(kRoot.x + kElementLeft, kRoot.y + 24);
        if (m_nArrow != ARROW_NONE)
            m_apArrow[static_cast<size_t>(m_nArrow)]->Render();
    }
    if (m_bCountDown) {
        m_pCountBack->Render();
        m_pCountBar->Render();
        m_pCountMask->Render();
        m_apClock[static_cast<size_t>(ClockPicture(m_nClockFrame))]->Render();
    }
}

void cTargetWindow::ResetDevice()
{
    // The script is reset even when the sprites do not exist; the rest needs the complete set from
    // Create.
    ResetDeviceScript();
    if (m_pFrame == nullptr)
        return;
    for (cSprite* p :
         {m_pFrame.get(), m_pFrameTitle.get(), m_pMarkC.get(), m_pMarkB.get(), m_pBadge.get(), m_pBadgeC.get(),
          m_pBadgeB.get(), m_pNoTargetMask.get(), m_pOwnedMask.get(), m_pCountBack.get(), m_pCountMask.get()})
        p->ResetDevice();
    ResetAll(m_apCompare);
    ResetAll(m_apArrow);
    ResetAll(m_apClock);
    ResetAll(m_apElementButton);
    m_pHealthBar->ResetDevice();
    m_pCountBar->ResetDevice();
    for (cString* pLine : {m_pAttributeLine.get(), m_pElementLine.get(), m_pTypeLine.get()})
        pLine->ResetDevice();
}
