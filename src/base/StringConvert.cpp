#include "base/StringConvert.h"

namespace {

WideToNarrowConverter g_pfnWideToUtf8 = nullptr; // installed for the application; no helper here uses it
WideToNarrowConverter g_pfnWideToCp949 = nullptr;
NarrowToWideConverter g_pfnUtf8ToWide = nullptr; // installed for the application; no helper here uses it
NarrowToWideConverter g_pfnCp949ToWide = nullptr;

} // namespace

void SetStringConverters(WideToNarrowConverter pfnWideToUtf8, WideToNarrowConverter pfnWideToCp949,
                         NarrowToWideConverter pfnUtf8ToWide, NarrowToWideConverter pfnCp949ToWide)
{
    g_pfnWideToUtf8 = pfnWideToUtf8;
    g_pfnWideToCp949 = pfnWideToCp949;
    g_pfnUtf8ToWide = pfnUtf8ToWide;
    g_pfnCp949ToWide = pfnCp949ToWide;
}

void ConvertToMultiByte(const std::wstring& in, std::string& out)
{
    if (g_pfnWideToCp949 != nullptr)
        g_pfnWideToCp949(in, out);
}

void ConvertToWide(std::wstring& out, const std::string& in)
{
    if (g_pfnCp949ToWide != nullptr)
        g_pfnCp949ToWide(in, out);
}

void ConvertCStrToWide(std::wstring& out, const char* szIn)
{
    if (szIn == nullptr || g_pfnCp949ToWide == nullptr)
        return;
    const std::string copy(szIn);
    g_pfnCp949ToWide(copy, out);
}
