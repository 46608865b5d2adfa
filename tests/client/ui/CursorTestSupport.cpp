/*
 * Saves and clears the global window handle before the cursor is made, and destroys the cursor
 * before putting the handle back, so the cursor lives only without a window.
 */
#include "CursorTestSupport.h"

namespace test {

std::vector<std::pair<int, std::wstring>> CursorTest::s_kPrinted;

void CursorTest::SetUp()
{
    m_pSavedAppWindow = g_hAppWindow;
    m_kMessages.kOnPrint = [](int nCode, void* P1) {
        s_kPrinted.emplace_back(nCode, P1 != nullptr ? static_cast<const wchar_t*>(P1) : L"");
    };
    s_kPrinted.clear();
    g_hAppWindow = nullptr;
    SetLeftPrimary(true);
    m_pCursor = std::make_unique<CCursor>();
}

void CursorTest::TearDown()
{
    m_pCursor.reset();
    g_hAppWindow = m_pSavedAppWindow;
}

} // namespace test
