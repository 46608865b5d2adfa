/*
 * Builds a small client around the mail model: tables are written to a temporary folder and
 * loaded, then globals, window creators and interface hosts are swapped for the test's own, and
 * the model is taken from a registry it shares with the cash shop. Tests then drive it through
 * Fire and Receive for events, and through Mouse, Click and Type for input. SetUp keeps the former
 * value of what it replaces so that TearDown can put it back. The order matters in both, since
 * later steps use the globals and tables set by earlier ones.
 */
#include "MailTestSupport.h"

#include "client/network/GamePayloads.h"
#include "client/shell/ShellGlobals.h"
#include "client/shell/event/GameEventMng.h"
#include "client/shell/ime/CIMEContext.h"
#include "client/table/CsTableBase.h"
#include "client/ui/WindowFactory.h"
#include "client/ui/cEditBox.h"
#include "client/ui/cString.h"
#include "client/ui/cStringParser.h"
#include "client/windows/RegisterWindow.h"
#include "client/windows/commerce/NewCashshopContents.h"
#include "client/windows/social/cLetter.h"
#include "client/windows/social/cMail.h"
#include "client/windows/social/cMailButton.h"
#include "client/windows/social/cShout.h"
#include "client/windows/system/cAlime.h"
#include "support/TableFileWriter.h"
#include "support/client/FakeContentsFactory.h"
#include "support/install/tables/CashShopTableFile.h"

#include <cwchar>

namespace test {
namespace {

IUIContentBase* MakeContents(int nContentsID)
{
    switch (nContentsID) {
    case CONTENTS_MAIL: return new MailContents;
    case CONTENTS_NEW_CASHSHOP: return new NewCashshopContents;
    default: return nullptr;
    }
}

constexpr int kWindowTypes[] = {WT_MAIL, WT_MAIL_BUTTON, WT_LETTER, WT_SHOUT};

// The reader has no markers to resynchronise on, so the order here is the format: two dates, the
// event records, two zero counts, then the monthly records.
std::string EventFile()
{
    CsEventTableMng::sEVENT kGrant{};
    // The key comes to 20010. Index 1 of the item arrays keeps its zero from the initialiser,
    // leaving a gap between the two items that a reader must step over.
    kGrant.nKey = 2 * 10000 + 10;
    kGrant.aItemID[0] = static_cast<int32_t>(MailTest::kGrantItemA);
    kGrant.aItemCount[0] = 2;
    kGrant.aItemID[2] = static_cast<int32_t>(MailTest::kGrantItemB);
    kGrant.aItemCount[2] = 5;
    std::wcsncpy(kGrant.szMessage, L"Two gifts for you", 511);
    const CsEventTableMng::sDATE_TIME kDate{};
    TableFileWriter kFile;
    kFile.Record(kDate).Record(kDate).PlainSection(std::vector<CsEventTableMng::sEVENT>{kGrant});
    kFile.Count(0).Count(0).PlainSection(std::vector<CsEventTableMng::sMONTHLY>{}); // no quiz, no months
    return kFile.Str();
}

} // namespace

const std::vector<std::pair<uint32_t, int32_t>> MailTest::kGiftItems = {
    {9101, 1}, {9102, 2}, {9103, 3}, {9104, 4}, {9105, 5}, {9106, 6}, {9107, 7}};

// Keeps only the id, in call order; the speed is dropped and the base class is not called, so
// nothing is really played.
void MailTestTamer::SetAnimation(int32_t nAniID, float)
{
    kAnimations.push_back(nAniID);
}

// Must run before the models are created, as it points the global table managers at the fixture's
// own. A failed ASSERT returns from this function only, which is why SetUp checks HasFatalFailure
// after the call.
void MailTest::WriteTables()
{
    constexpr int32_t kShoutType = 167 * 100;
    constexpr int32_t kPlainType = 90 * 100;
    std::vector<GameTables::Item> kItems = {{static_cast<int32_t>(kShoutItem), kShoutType, L"Green Megaphone"},
                                            {static_cast<int32_t>(kGrantItemA), kPlainType, L"Grant A"},
                                            {static_cast<int32_t>(kGrantItemB), kPlainType, L"Grant B"}};
    // Every gift gets an item row too, so that the ids inside the product can be looked up in the
    // item table.
    for (const auto& [nItemID, nCount] : kGiftItems)
        kItems.push_back({static_cast<int32_t>(nItemID), kPlainType, L"Gift"});
    ProductRow kGift{L"Gift Set", kGiftProduct, 0};
    kGift.kContents = kGiftItems;
    const std::vector<MainRow> kMains = {{2, L"Avatar", {{1, L"Hats", {{201, {kGift}}}}}}};
    TableFileSet()
        .Add("CashShop.bin", CashShopFile(kMains, std::nullopt))
        .Add("Data\\Bin\\Event.bin", EventFile())
        .WriteLoose(m_kTables.Path());
    const std::string kFolder = m_kTables.Narrow();
    ASSERT_TRUE(m_kCashShop.Load(kFolder.c_str(), FT_FILE));
    {
        // The event table is loaded by a relative path, so the working directory is moved to the
        // temporary folder for this block and put back at its end.
        ScopedCurrentDirectory kCwd(m_kTables.Path());
        ASSERT_TRUE(m_kEvents.Load("Data\\Bin", FT_FILE));
    }
    // The item tables after the event table: they set the country, which decides the event file's sections.
    m_pGameTables = std::make_unique<GameTables>(kItems, std::vector<GameTables::TimeGroup>{}, 0, 0);
    ASSERT_TRUE(m_pGameTables->Loaded());
    // The globals change hands only after all loads succeeded; the former pointers wait here for
    // TearDown.
    m_pSavedCashShop = std::exchange(g_pCashShopMng, &m_kCashShop);
    m_pSavedEvents = std::exchange(g_pEventTableMng, &m_kEvents);
}

void MailTest::SetUp()
{
    FontTest::SetUp();
    SetScreen(1024, 768);
    cString::CreateElementPools();
    cStringParser::Create();
    m_kHost.pFirstFont = s_pFirstFont;
    m_kNet.Start();
    WriteTables();
    if (HasFatalFailure())
        return;
    m_pTexts = std::make_unique<UITextTable>(std::vector<UITextTable::sROW>{
        {cMail::kPresentTextKey, L"#TamerName# sends you #ItemName#."}});

    m_pSavedData = g_pDataMng;
    m_pData = std::make_unique<CDataMng>();
    m_pData->GetInven().SetOpenSlotCount(cData_Inven::kSlotCount);
    // One shout item goes into the bag slot, so a test that uses it up leaves the slot with none.
    m_pData->GetInven().GetSlot(kShoutPos)->m_nType = cItemData::PackType(kShoutItem, 1);
    g_pDataMng = m_pData.get();

    CsC_AvObject::sCREATE_INFO kCreate;
    kCreate.dwPropFlags = CsC_AvObject::PF_EFFECT;
    m_kTamer.Init(1, 1, 0.0f, 0.0f, 0.0f, 0.0f, &kCreate);
    m_pCharacters = std::make_unique<FakeCharacters>();
    m_pCharacters->pTamer = &m_kTamer;

    // Read before the RegisterWindow calls below, which would otherwise have replaced the creators
    // to be saved.
    for (const int nType : kWindowTypes)
        m_kSavedCreators[nType] = UI::GetWindowCreator(nType);
    RegisterWindow<cMail>();
    RegisterWindow<cMailButton>();
    RegisterWindow<cLetter>();
    RegisterWindow<cShout>();
    RegisterWindow<cAlime>();
    m_pSavedParts = UI::SetInterfaceHost(&m_kParts);
    m_pSavedCursorHost = UI::SetCursorHost(nullptr);
    m_pCursor = std::make_unique<CCursor>();
    m_pFlows = std::make_unique<CFlowMgr>();
    m_pFlows->Init();
    ASSERT_NE(cGameInterface::Create(), nullptr);
    ASSERT_NE(g_pAlime, nullptr);

    // The factory is needed only while CreateContents runs. Both models exist before ConnectAll,
    // so each can find the other whichever was created first.
    auto pFakeContents = std::make_unique<FakeContentsFactory>(&MakeContents);
    m_pRegistry = std::make_unique<ContentsSystem>();
    for (const int nID : {CONTENTS_NEW_CASHSHOP, CONTENTS_MAIL})
        m_pRegistry->CreateContents(nID);
    m_pRegistry->ConnectAll();
    pFakeContents.reset();
    if (auto* pShop = dynamic_cast<NewCashshopContents*>(m_pRegistry->GetContents(CONTENTS_NEW_CASHSHOP)))
        pShop->OnGameEnter();
    // A borrowed pointer: the registry owns the model, and TearDown frees it with the registry.
    m_pModel = dynamic_cast<MailContents*>(m_pRegistry->GetContents(CONTENTS_MAIL));
    ASSERT_NE(m_pModel, nullptr);
}

// Windows go first, while the model, cursor and data they may use still exist. GoogleTest also
// calls this after a failed SetUp, so some members may still be null here.
void MailTest::TearDown()
{
    cGameInterface::DestroyGameIF();
    m_pRegistry.reset();
    m_pFlows.reset();
    m_pCursor.reset();
    UI::SetCursorHost(m_pSavedCursorHost);
    UI::SetInterfaceHost(m_pSavedParts);
    UnregisterInterfacePart(UI::PART_ALARM);
    for (const auto& [nType, pfnCreator] : m_kSavedCreators)
        UI::RegisterWindowCreator(nType, pfnCreator);
    m_kSavedCreators.clear();
    m_pCharacters.reset();
    m_kTamer.ResetObject();
    // The global is put back before m_pData is freed, so it never points at a dead object; the
    // table managers below follow the same rule before Delete.
    g_pDataMng = m_pSavedData;
    m_pData.reset();
    m_pTexts.reset();
    g_pCashShopMng = m_pSavedCashShop;
    g_pEventTableMng = m_pSavedEvents;
    m_kCashShop.Delete();
    m_kEvents.Delete();
    m_pGameTables.reset();
    m_kNet.Stop();
    cStringParser::Destroy();
    cString::DestroyElementPools();
    FontTest::TearDown();
}

void MailTest::Fire(int nEvent, void* pPayload)
{
    g_pGameEventMng->FireEvent(nEvent, pPayload);
}

// The time travels in nValue and the type in nFlag. The notice lives on the stack, so its address
// is good only until this function returns.
void MailTest::Receive(const std::wstring& strSender, uint32_t nTime, const std::wstring& strText, uint32_t nType)
{
    sMAIL_NOTICE kNotice;
    kNotice.strSender = strSender;
    kNotice.nValue = nTime;
    kNotice.strText = strText;
    kNotice.nFlag = nType;
    Fire(MailContents::kEventMailReceived, &kNotice);
}

// Gives -1 when there is no alarm part, which keeps that case apart from an empty queue, 0.
int MailTest::AlarmCount()
{
    return g_pAlime != nullptr ? g_pAlime->GetCount() : -1;
}

// Only sets the cursor's state; no window reacts until its own mouse pass runs, as in Click.
void MailTest::Mouse(CsPoint kPoint, int nState)
{
    m_pCursor->SetPos(kPoint);
    m_pCursor->SetButtonState(nState);
}

// The first pass, without a button, lets the window see the cursor at the point before the press.
// If a pass hides the window, the remaining ones are skipped, and the cursor is still left with no
// button down.
void MailTest::Click(cBaseWindow& kWindow, CsPoint kPoint)
{
    for (const int nState : {CCursor::NONE, CCursor::PRIMARY_DOWN, CCursor::PRIMARY_UP}) {
        Mouse(kPoint, nState);
        kWindow.Update_ForMouse();
        if (!kWindow.IsShowWindow())
            break;
    }
    Mouse(kPoint, CCursor::NONE);
}

// Characters go in one by one through the IME context, as typed input would; the focused box takes
// them up in the single update at the end.
void MailTest::Type(const std::wstring& strText)
{
    for (const wchar_t ch : strText)
        g_IMEContext.OnChar(nullptr, ch, 0);
    cEditBox::UpdateFocusEditBox();
}

// Elements that are not text are skipped, but a row without text still adds an empty string, so
// result indices match row indices.
std::vector<std::wstring> MailTest::RowTexts(const cStringList& kRows)
{
    std::vector<std::wstring> kTexts;
    for (const cString* pRow : kRows.GetList()) {
        std::wstring strRow;
        for (const cString::sELEMENT* pElement : pRow->GetElements()) {
            if (const auto* pText = dynamic_cast<const cString::sTEXT*>(pElement))
                strRow += pText->m_kText.GetTextInfo().szText;
        }
        kTexts.push_back(strRow);
    }
    return kTexts;
}

} // namespace test
