#pragma once
// The translation table: a mode value and the two texts shown where a translation is missing. Its load
// opens the translation workbook "GameData\Thailand\Total.xls" and lets it go again, keeping nothing of
// it (a missing workbook changes nothing). The table system creates it only when its use flag is set,
// which the start-up never does.

#include <cstdint>
#include <string>

class CsTranslateMng {
public:
    // Sets the mode to 1 and the two default texts and opens the workbook; always true. The folder is
    // not used.
    bool Load(const char* szBinDir);
    void Delete();

    int32_t GetMode() const { return m_nMode; }
    // "번역없음(k)" and "번역없음(e)" (no translation) after a load; empty before.
    const std::wstring& GetKoreanDefault() const { return m_kKoreanDefault; }
    const std::wstring& GetEnglishDefault() const { return m_kEnglishDefault; }

private:
    int32_t m_nMode = 0;
    std::wstring m_kKoreanDefault;
    std::wstring m_kEnglishDefault;
};

extern CsTranslateMng* g_pTranslateMng;
