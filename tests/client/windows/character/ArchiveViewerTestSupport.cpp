/*
 * Builds and tears down the environment the storage window's tests run in, and gives them short
 * ways to open the window, steer its mouse and read its grid. Two small holders replace globals
 * for their lifetime, one the model table, the other the screen size and the font; the fixture
 * keeps both in pointers so that it decides when they go. SetUp stacks the parts from the text
 * engine up to the content, and TearDown takes them down from the windows back to the text engine.
 * The helpers find the window through the manager on each call, so they follow a window that was
 * closed and opened again.
 */
#include "ArchiveViewerTestSupport.h"

#include "client/network/CarePayloads.h"
#include "client/shell/contents/CreateContentsObject.h"
#include "client/ui/cGridListBox.h"
#include "client/ui/cString.h"
#include "client/ui/cStringParser.h"
#include "client/windows/character/CharacterWindows.h"

#include "client/shell/ShellGlobals.h"
#include "client/ui/cSprite.h"

#include "support/ByteWriter.h"
#include "support/TestFont.h"
#include "support/client/FakeContentsFactory.h"

#include <gtest/gtest.h>

namespace archive_test {

namespace {

// The content the registry takes over from the archive fixture.
CPelkoArchiveContents* s_pHandOver = nullptr;

// The exchange leaves null behind, so the content is handed out once and a second request for the
// same ID gets null. Other IDs get null as well.
IUIContentBase* HandOver(int nID)
{
    return nID == CONTENTS_PELKO_ARCHIVE ? std::exchange(s_pHandOver, nullptr) : nullptr;
}

} // namespace

ArchiveModels::ArchiveModels() : m_pSaved(g_pModelTable)
{
    test::ByteWriter kFile;
    // The leading count has to match the number of records the loop writes.
    kFile.U32(3);
    for (uint32_t nModel : {kVirus + 30000u, kData + 30000u, kTyped + 30000u})
        kFile.U32(nModel).FixedText("Data\\Pelko\\Model.nif", 160).F32(0.5f).F32(2.0f).F32(1.0f).I32(0).Zeros(16);
    // Kept in a variable so that both iterators below come from the same string.
    const std::string kBytes = kFile.Str();
    EXPECT_TRUE(m_kModels.LoadFromBytes(std::vector<uint8_t>(kBytes.begin(), kBytes.end())));
    g_pModelTable = &m_kModels;
}

ArchiveModels::~ArchiveModels()
{
    // The global goes back first, so that it never points at a table that is already cleared.
    g_pModelTable = m_pSaved;
    m_kModels.Clear();
}

ViewerText::ViewerText() : m_nSavedWidth(g_nScreenWidth), m_nSavedHeight(g_nScreenHeight)
{
    g_nScreenWidth = 1024;
    g_nScreenHeight = 768;
    m_spRenderer = new test::TestRenderer();
    cSprite::CreateSharedProperties();
    // The library has to be up before the face can be created, and the face needs its file on
    // disk, so the bytes are written to the temporary folder in between.
    EXPECT_TRUE(CFont::InitLibrary());
    const test::TestFont& kFace = test::TestFont::Gothic();
    const std::string strPath = m_kFolder.WriteFile(kFace.FileName(), kFace.Bytes()).string();
    EXPECT_TRUE(m_kFont.Create(strPath.c_str())) << strPath;
    m_kHost.pFirstFont = &m_kFont;
}

ViewerText::~ViewerText()
{
    // Runs against the constructor's order: the face before its library, and the shared quad
    // properties before the renderer reference is dropped.
    m_kFont.Delete();
    CFont::ReleaseLibrary();
    cSprite::DeleteSharedProperties();
    m_spRenderer = nullptr;
    g_nScreenWidth = m_nSavedWidth;
    g_nScreenHeight = m_nSavedHeight;
}

void ArchiveViewerTest::SetUp()
{
    // Set ahead of the base SetUp, so that the size is in place for whatever that builds.
    m_nCareSlots = 35;
    ArchiveTest::SetUp();
    // A fatal failure in the base SetUp returns from that function alone, so it has to be checked
    // here before building on it.
    if (HasFatalFailure())
        return;
    m_pText = std::make_unique<ViewerText>();
    cString::CreateElementPools();
    cStringParser::Create();
    m_pSavedCursorHost = UI::SetCursorHost(nullptr);
    m_pCursor = std::make_unique<CCursor>();
    m_pSeam = std::make_unique<test::FakeCharacters>();
    m_pSeam->pTamer = &m_kTamer;
    m_pSeam->kMyTamerPos = NiPoint3(0.0f, 0.0f, 0.0f);
    m_pSeam->kSkillList[&m_kTamer] = &m_kTamerSkills;
    m_pHooks = std::make_unique<test::FakeWorldHost>();
    // The lambda reads m_bPortraits at the time of the request, so a test can switch portraits off
    // and on after SetUp.
    m_pHooks->kPortraitOf = [this](uint32_t) { return m_bPortraits ? &m_kPortrait : nullptr; };
    m_pModels = std::make_unique<ArchiveModels>();
    m_pTexts = std::make_unique<test::UITextTable>(std::vector<test::UITextTable::sROW>{
        {"Pelko_Storage_SlotNumber", L"#PelkoOpenedCount#/#PelkoMaxCount#"},
        {"Pelko_Storage_PelkoInfo", L"#PelkoTall#cm #PelkoPercent#% Lv#HatchLV#"},
        {"Pelko_Storage_PelkoEnchant", L"#CurrEnchantLv#/#MaxEnchantLv#"},
        {"Pelqo_Storage_PelkoType2", L"[#PelkoType#]"},
        {"Pelko_Storage_PelkoLevel1", L"Level"},
        {"Pelko_Storage_PelkoLevel2", L"#PelkoLevel#"},
        {"Pelko_Storage_Incubator_BT", L"Start"},
    });
    RegisterCharacterWindows();
    m_pRegistry = std::make_unique<ContentsSystem>();
    // Ownership leaves the base fixture here: m_pArchive is null from now on, and tests reach the
    // content through m_pContents. The pointer must be parked before CreateContents, which fetches
    // it through HandOver.
    s_pHandOver = m_pArchive.release();
    auto pFakeContents = std::make_unique<test::FakeContentsFactory>(&HandOver);
    m_pRegistry->CreateContents(CONTENTS_PELKO_ARCHIVE);
    pFakeContents.reset();
    m_pContents = dynamic_cast<CPelkoArchiveContents*>(m_pRegistry->GetContents(CONTENTS_PELKO_ARCHIVE));
    ASSERT_NE(m_pContents, nullptr);
}

void ArchiveViewerTest::TearDown()
{
    // The windows go before the content they observe.
    if (m_pWindows != nullptr)
        m_pWindows->Manager().Destroy();
    // m_pContents points into the registry, so it is cleared along with it. What follows goes in
    // the reverse of SetUp's order, with the text engine last because the strings and the parser
    // were set up on top of it.
    m_pRegistry.reset();
    m_pContents = nullptr;
    m_pTexts.reset();
    m_pModels.reset();
    m_pHooks.reset();
    m_pSeam.reset();
    m_pCursor.reset();
    UI::SetCursorHost(m_pSavedCursorHost);
    cStringParser::Destroy();
    cString::DestroyElementPools();
    m_pText.reset();
    ArchiveTest::TearDown();
}

CPelkoArchiveViewer* ArchiveViewerTest::OpenAtNpc(
    int nOpened, const std::vector<std::pair<uint32_t, std::shared_ptr<sStartCharacterEntry>>>& kRecords,
    const std::vector<std::pair<uint32_t, int32_t>>& kIncubating)
{
    // The steps follow the live exchange: the event makes the content ask for the list, the list
    // is fired as the answer, and then the wait is ended. The records of printed and closed
    // messages are emptied last, so a test sees just what it causes itself.
    Fire(CPelkoArchiveContents::EVENT_OPEN_BY_NPC, &m_kNpc);
    ExpectNext(3204, test::PayloadBuilder().U32(0).U32(0).Data()); // the list asked for
    FireList(nOpened, kRecords, kIncubating, true);
    m_pData->GetServerSync().RecvServer(cData_ServerSync::CARE_SLOTS, 0);
    printed->kPrinted.clear();
    printed->kClosed.clear();
    return Window();
}

CPelkoArchiveViewer* ArchiveViewerTest::Window() const
{
    return dynamic_cast<CPelkoArchiveViewer*>(m_pWindows->Manager().GetWindow(CPelkoArchiveViewer::kWindowType));
}

int ArchiveViewerTest::Mouse(CsPoint kPoint, int nState)
{
    // Position and button state are both set before the pass, since the window reads them from the
    // cursor. The pass may change the state, as it does when it swallows a press.
    m_pCursor->SetPos(kPoint);
    m_pCursor->SetButtonState(nState);
    return Window()->Update_ForMouse();
}

void ArchiveViewerTest::Draw()
{
    if (CPelkoArchiveViewer* pWindow = Window())
        pWindow->Render();
}

CsPoint ArchiveViewerTest::CellPoint(int nPosition)
{
    // Cells fill the grid's lines left to right from its top-left corner.
    const cGridListBox* pGrid = Window()->GetGrid();
    const int nColumns = pGrid->GetColumns();
    const int nSize = CPelkoArchiveViewer::kCellSize;
    const CsPoint kCorner = pGrid->GetClient();
    return {kCorner.x + (nPosition % nColumns) * nSize + nSize / 2, kCorner.y + (nPosition / nColumns) * nSize + nSize / 2};
}

std::vector<int> ArchiveViewerTest::CellIndexes() const
{
    std::vector<int> kIndexes;
    for (const cGridListBoxItem* pCell : Window()->GetGrid()->GetItemList()) {
        const auto* pInfo = dynamic_cast<const CPelkoArchiveViewer::SlotInfo*>(pCell->GetUserData());
        // A cell without slot data gives -1, which keeps the result aligned with the cell
        // positions.
        kIndexes.push_back(pInfo != nullptr ? pInfo->nIndex : -1);
    }
    return kIndexes;
}

std::vector<bool> ArchiveViewerTest::CellEnabled() const
{
    std::vector<bool> kEnabled;
    for (const cGridListBoxItem* pCell : Window()->GetGrid()->GetItemList())
        kEnabled.push_back(pCell->m_bEnable);
    return kEnabled;
}

} // namespace archive_test
