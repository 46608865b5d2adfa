/*
 * Sets the mode and both placeholder texts on load; deleting clears only the texts, so the mode
 * stays 1 until the object goes.
 */
#include "client/table/CsTranslateMng.h"

#include "platform/xls/CXlsWorkbook.h"

CsTranslateMng* g_pTranslateMng = nullptr;

bool CsTranslateMng::Load(const char* /*szBinDir*/)
{
    m_nMode = 1;
    m_kKoreanDefault = L"번역없음(k)";
    m_kEnglishDefault = L"번역없음(e)";
    CXlsWorkbook kWorkbook;
    kWorkbook.Load("GameData\\Thailand\\Total.xls");  // whether it loads changes nothing
    return true;
}

void CsTranslateMng::Delete()
{
    m_kKoreanDefault.clear();
    m_kEnglishDefault.clear();
}
