/*
 * Builds the world the unseal and reseal popup tests run in and drives the popups through the real
 * window and cursor code. SetUp starts the fixtures, writes an item table to a temporary folder,
 * loads it and swaps it in for g_pItemMng; TearDown undoes this so that the popups close while the
 * model and the tables still exist. The open helpers go through g_pGameIF, and clicks become
 * cursor states fed to the window's mouse pass. Printed codes and chat lines are collected for the
 * tests to compare.
 */
#include "SealPopupTestSupport.h"

#include "client/table/CsItemMng_records.h"
#include "client/table/CsTableBase.h"
#include "client/ui/CCursor.h"
#include "client/ui/cGameInterface.h"
#include "client/windows/system/cSeparate.h"

#include "support/TableFileWriter.h"

#include <gtest/gtest.h>

#include <cwchar>

namespace test {

namespace {

constexpr int kEmptyItemSections = 12;  // every section after the items

// The type joins class and subclass as class * 100 + subclass: 191 and 1 give 19101, which both
// unseal stones of subtype 1 share although their ids are 19101 and 19103.
CsItemMng::sINFO Item(uint32_t nID, uint16_t nClass, uint16_t nSubClass, const wchar_t* szName, uint16_t nStack)
{
    CsItemMng::sINFO kItem{};
    kItem.nID = static_cast<int32_t>(nID);
    kItem.nType = nClass * 100 + nSubClass;
    kItem.nClass = nClass;
    kItem.nSubClass = nSubClass;
    kItem.nMaxStack = nStack;
    // wcsncpy writes no terminator when it stops at 63 characters, so the record has to start
    // zeroed.
    std::wcsncpy(kItem.szName, szName, 63);
    return kItem;
}

// The model id is derived from the seal id (Wolf 9001 gives 9101); scale and grade thresholds keep
// SealKind's defaults.
SealKind Seal(int32_t nSealID, uint16_t nCardID, const wchar_t* szName)
{
    SealKind kSeal;
    kSeal.nSealID = nSealID;
    kSeal.nCardID = nCardID;
    kSeal.strName = szName;
    kSeal.nModelID = nSealID + 100;
    return kSeal;
}

} // namespace

void SealPopupTest::SetUp()
{
    FontTest::SetUp();
    SetScreen(1024, 768);
    m_kHost.pSecondFont = &m_kFont;
    // A non-null P1 is read as a wide string and copied at once; null is recorded as an empty
    // name.
    m_kMessages.kOnPrint = [this](int nCode, void* P1) {
        m_kPrinted.emplace_back(nCode, P1 != nullptr ? std::wstring(static_cast<const wchar_t*>(P1)) : std::wstring());
    };
    m_kFixture.Start();
    m_kFixture.Tables({Seal(kWolfSeal, kWolfCardID, L"Wolf"), Seal(kBearSeal, kBearCardID, L"Bear")},
                      {{1, 101, kWolfSeal}, {1, 101, kBearSeal}});

    const std::vector<CsItemMng::sINFO> kItems = {
        Item(kWolfSeal, 190, 0, L"Wolf card", kCardStack),     Item(kBearSeal, 190, 0, L"Bear card", kCardStack),
        Item(kUnsealItemBig, 191, 1, L"Big unseal stone", 99), Item(kUnsealItem, 191, 1, L"Unseal stone", 99),
        Item(kUnsealOther, 191, 2, L"Old unseal stone", 99),   Item(kResealItem, 192, 1, L"Reseal stone", 99),
        Item(kCloneItem, 55, 1, L"Clone", 99),
    };
    TableFileWriter kFile;
    kFile.PlainSection(kItems);
    // Each remaining section is present with a count of zero, so the loader finds the whole
    // layout.
    for (int i = 0; i < kEmptyItemSections; ++i)
        kFile.Count(0);
    TableFileSet kFiles;
    kFiles.Add("Items\\ItemList.bin", kFile.Str());
    kFiles.WriteLoose(m_kItemFolder.Path());
    ASSERT_TRUE(m_kItems.Load((m_kItemFolder.Narrow() + "\\Items").c_str(), FT_FILE));
    m_pSavedItems = std::exchange(g_pItemMng, &m_kItems);
    g_pDataMng->GetInven().SetOpenSlotCount(cData_Inven::kSlotCount);
}

void SealPopupTest::TearDown()
{
    cSeparate::DeleteInstance();
    if (g_pGameIF != nullptr) {
        for (const int nType : {cCardIdentify::kWindowType, cCardReSeal::kWindowType}) {
            if (cBaseWindow* pWindow = g_pGameIF->GetWindow(nType)) {
                pWindow->SetEnableWindow(true);
                g_pGameIF->CloseWindow(nType, 0, false);
            }
        }
    }
    m_kFixture.Stop();
    // A null m_pSavedItems can mean that SetUp stopped before the swap or that no table was
    // installed earlier. The second test tells them apart, so null is put back only if the swap
    // took place.
    if (m_pSavedItems != nullptr || g_pItemMng == &m_kItems)
        g_pItemMng = m_pSavedItems;
    m_kItems.Delete();
    m_kHost.pSecondFont = nullptr;
    FontTest::TearDown();
}

// Replaces the whole slot, with id and count packed into m_nType. The count isn't checked against
// the stack limit here: a test puts 60 cards in one slot although they stack to 50.
cItemData& SealPopupTest::PutItem(int32_t nIndex, uint32_t nItemID, uint32_t nCount)
{
    cItemData kItem{};
    kItem.m_nType = cItemData::PackType(nItemID, nCount);
    g_pDataMng->GetInven().SetSlot(nIndex, kItem);
    return Slot(nIndex);
}

cCardIdentify* SealPopupTest::OpenUnseal(int32_t nIndex)
{
    auto* pWindow = dynamic_cast<cCardIdentify*>(g_pGameIF->OpenWindow(cCardIdentify::kWindowType, 0, nIndex));
    EXPECT_NE(pWindow, nullptr);
    return pWindow;
}

// The count reaches the popup only through Setup. On a failed open the expectation is recorded and
// null returned, so callers must check the pointer.
cCardReSeal* SealPopupTest::OpenReseal(int32_t nSealID, int32_t nCount)
{
    auto* pWindow = dynamic_cast<cCardReSeal*>(g_pGameIF->OpenWindow(cCardReSeal::kWindowType, 0, nSealID));
    EXPECT_NE(pWindow, nullptr);
    if (pWindow != nullptr)
        pWindow->Setup(nSealID, nCount);
    return pWindow;
}

cCardIdentify* SealPopupTest::Unseal() const
{
    return dynamic_cast<cCardIdentify*>(g_pGameIF->GetWindow(cCardIdentify::kWindowType));
}

cCardReSeal* SealPopupTest::Reseal() const
{
    return dynamic_cast<cCardReSeal*>(g_pGameIF->GetWindow(cCardReSeal::kWindowType));
}

int SealPopupTest::WindowMouse(cBaseWindow* pWindow, CsPoint kWindowPoint, int nState)
{
    const CsPoint kRoot = pWindow->GetRootClient();
    m_kFixture.Cursor().SetPos({kRoot.x + kWindowPoint.x, kRoot.y + kWindowPoint.y});
    m_kFixture.Cursor().SetButtonState(nState);
    return pWindow->Update_ForMouse();
}

void SealPopupTest::Click(cBaseWindow* pWindow, const cWindow* pButton)
{
    ASSERT_NE(pButton, nullptr);
    const CsPoint kRoot = pWindow->GetRootClient();
    // Aims 4 pixels inside the button's corner, relative to the root because WindowMouse adds the
    // root back. With the root at (200, 150) and the button at (300, 400) this is (104, 254), and
    // the cursor lands on (304, 404).
    const CsPoint kAt{pButton->GetClient().x - kRoot.x + 4, pButton->GetClient().y - kRoot.y + 4};
    for (const int nState : {int{CCursor::NONE}, int{CCursor::PRIMARY_DOWN}, int{CCursor::PRIMARY_UP}}) {
        // A button's handler may close the window partway through the click; a hidden window gets
        // no further mouse pass.
        if (!pWindow->IsShowWindow())
            break;
        WindowMouse(pWindow, kAt, nState);
    }
    m_kFixture.Cursor().SetButtonState(CCursor::NONE);
}

std::vector<std::wstring> SealPopupTest::ChatLines() const
{
    std::vector<std::wstring> kLines;
    for (const sCHAT_MSG& kLine : m_kEvents.kChatLines)
        kLines.push_back(kLine.strText);
    return kLines;
}

// -1 means the model doesn't know the seal, which keeps it apart from a known seal with a count of
// 0.
int32_t SealPopupTest::SealCount(int32_t nSealID) const
{
    const cZavoViruziContents::sSealInfo* pSeal = m_kFixture.Contents()->FindSeal(nSealID);
    return pSeal != nullptr ? pSeal->nCount : -1;
}

} // namespace test
