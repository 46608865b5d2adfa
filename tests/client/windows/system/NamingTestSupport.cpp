/*
 * Builds and takes down the surroundings in which the naming windows are tested. SetUp starts the
 * fonts and text pools, then the recorders, the cursor, the dialog manager and the player data,
 * and puts that data in the global pointer before the characters are made. TearDown closes the
 * windows first and then releases the rest.
 */
#include "NamingTestSupport.h"

#include "client/ui/cString.h"
#include "client/ui/cStringParser.h"
#include "client/ui/cWindow.h"
#include "client/windows/common/cMessageBox.h"
#include "client/windows/system/cCreateName.h"

#include <utility>

namespace test {

// The seam is filled with addresses of this object's own members, so it is valid only while the
// object lives and stays where it is.
NamingCharacters::NamingCharacters()
{
    kSeam.pTamer = &kTamer;
    kSeam.pPartner = &kPartner;
    kSeam.kLabel[&kTamer] = &kTamerLabel;
    kSeam.kLabel[&kPartner] = &kPartnerLabel;
    kSeam.kSkillList[&kTamer] = &kSkills;
}

void NamingTest::SetUp()
{
    FontTest::SetUp();
    SetScreen(1024, 768);
    m_kHost.pSecondFont = &m_kFont;
    cString::CreateElementPools();
    cStringParser::Create();
    m_pRecorder = std::make_unique<GameEventRecorder>();
    m_pEvents = std::make_unique<GameEventLog>(std::vector<int>(std::begin(kEvents), std::end(kEvents)));
    m_pCursor = std::make_unique<CCursor>();
    m_pManager = std::make_unique<DialogManager>();
    m_pData = std::make_unique<CDataMng>();
    m_pSavedData = std::exchange(g_pDataMng, m_pData.get());
    m_pSeam = std::make_unique<NamingCharacters>();
    // Runs for each printed code. A null name is recorded as an empty string, so the entry still
    // counts.
    m_kMessages.kOnPrint = [this](int nCode, void* pArgument) {
        // The codes whose first argument is a name.
        if (nCode == 30154 || nCode == 30180 || nCode == 30499)
            m_kTextArguments.emplace_back(pArgument != nullptr ? static_cast<const wchar_t*>(pArgument) : L"");
        if (m_kOpensBox.count(nCode) != 0)
            g_MessageBoxList.ShowBox(L"", L"", nCode, 1);
    };
}

void NamingTest::TearDown()
{
    cCreateName::DeleteInstance();
    g_MessageBoxList.CloseAll(false);
    m_pManager.reset();
    m_pSeam.reset();
    // The global is put back before the data is deleted, so it does not point at a dead object.
    g_pDataMng = m_pSavedData;
    m_pData.reset();
    m_pCursor.reset();
    m_pEvents.reset();
    m_pRecorder.reset();
    cStringParser::Destroy();
    cString::DestroyElementPools();
    m_kHost.pSecondFont = nullptr;
    FontTest::TearDown();
}

void NamingTest::Cursor(CsPoint kPoint, int nState)
{
    m_pCursor->SetPos(kPoint);
    m_pCursor->SetButtonState(nState);
}

CsPoint NamingTest::Centre(const cWindow& kControl)
{
    const CsPoint kPos = kControl.GetClient();
    const CsPoint kSize = kControl.GetSize();
    return {kPos.x + kSize.x / 2, kPos.y + kSize.y / 2};
}

cItemData NamingTest::Item(uint32_t nId, uint32_t nCount)
{
    cItemData kItem{};
    kItem.m_nType = cItemData::PackType(nId, nCount);
    return kItem;
}

std::vector<int> NamingTest::TakePrinted()
{
    return std::exchange(m_kMessages.kPrinted, {});
}

} // namespace test
