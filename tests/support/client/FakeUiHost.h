#pragma once
// The one recording fake of UI::IUiHost: installed for its lifetime (the implementation it replaced is
// put back when it goes), it records the sounds played, the texts drawn, the reference sizes set and the
// null render targets, and answers with the fonts and the reference size the test gives it (none and the
// current screen size by default, as the base does).

#include "client/ui/IUiHost.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace test {

struct TextCall
{
    std::string kKind;  // "shadow", "rect", "rectShadow"
    int x = 0;
    int y = 0;
    int nWidth = 0;
    int nHeight = 0;
    uint32_t uColor = 0;
    uint32_t uFormat = 0;
    std::wstring kText;
};

class FakeUiHost final : public UI::IUiHost
{
public:
    FakeUiHost() : m_pReplaced(UI::SetUiHost(this)) {}
    ~FakeUiHost() override { UI::SetUiHost(m_pReplaced); }
    FakeUiHost(const FakeUiHost&) = delete;
    FakeUiHost& operator=(const FakeUiHost&) = delete;

    void PlayEffectSound(const char* pcFileName) override { kPlayed.emplace_back(pcFileName); }
    CFont* GetFirstFont() override { return pFirstFont; }
    CFont* GetSecondFont() override { return pSecondFont; }

    void DrawTextShadow(int x, int y, uint32_t uColor, const wchar_t* pText, uint32_t uFormat) override
    {
        kTexts.push_back({"shadow", x, y, 0, 0, uColor, uFormat, pText});
    }
    void DrawTextRect(int x, int y, int nWidth, int nHeight, uint32_t uColor, uint32_t uFormat,
                      const wchar_t* pText) override
    {
        kTexts.push_back({"rect", x, y, nWidth, nHeight, uColor, uFormat, pText});
    }
    void DrawTextRectShadow(int x, int y, int nWidth, int nHeight, uint32_t uColor, uint32_t uFormat,
                            const wchar_t* pText) override
    {
        kTexts.push_back({"rectShadow", x, y, nWidth, nHeight, uColor, uFormat, pText});
    }

    void GetReferenceSize(int& nWidth, int& nHeight) override
    {
        if (!kReferenceSize) {
            UI::IUiHost::GetReferenceSize(nWidth, nHeight);
            return;
        }
        nWidth = kReferenceSize->first;
        nHeight = kReferenceSize->second;
    }
    // Kept only once the test gave a reference size; every call is recorded.
    void SetReferenceSize(int nWidth, int nHeight) override
    {
        kReferenceSets.emplace_back(nWidth, nHeight);
        if (kReferenceSize)
            kReferenceSize = std::make_pair(nWidth, nHeight);
    }
    void SetNullRenderTarget() override { ++nNullTargets; }

    // --- answers ---
    CFont* pFirstFont = nullptr;
    CFont* pSecondFont = nullptr;
    std::optional<std::pair<int, int>> kReferenceSize;  // none: the current screen size

    // --- records ---
    std::vector<std::string> kPlayed;
    std::vector<TextCall> kTexts;
    std::vector<std::pair<int, int>> kReferenceSets;
    int nNullTargets = 0;

private:
    UI::IUiHost* m_pReplaced;
};

} // namespace test
