#pragma once
// Records what the UI asks of the engine's text output (the host hooks' shadowed and rectangle text
// calls): Install puts recorders into the hooks (the UI test fixture restores the hooks afterwards).

#include "client/ui/HostHooks.h"

#include <cstdint>
#include <string>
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

class TextOutputRecorder {
public:
    static void Install()
    {
        s_kCalls.clear();
        UI::HostHooks& kHooks = UI::GetHostHooks();
        kHooks.pfnDrawTextShadow = [](int x, int y, uint32_t uColor, const wchar_t* pText, uint32_t uFormat) {
            s_kCalls.push_back({"shadow", x, y, 0, 0, uColor, uFormat, pText});
        };
        kHooks.pfnDrawTextRect = [](int x, int y, int w, int h, uint32_t uColor, uint32_t uFormat,
                                    const wchar_t* pText) {
            s_kCalls.push_back({"rect", x, y, w, h, uColor, uFormat, pText});
        };
        kHooks.pfnDrawTextRectShadow = [](int x, int y, int w, int h, uint32_t uColor, uint32_t uFormat,
                                          const wchar_t* pText) {
            s_kCalls.push_back({"rectShadow", x, y, w, h, uColor, uFormat, pText});
        };
    }
    static inline std::vector<TextCall> s_kCalls;
};

} // namespace test
