#include "client/app/AppTableMessageHooks.h"

#include "client/shell/TranslateKorToEng.h"
#include "client/table/TableMessageHooks.h"

#include "base/CsMessage.h"

namespace {

class CAppTableMessageHooks : public TableMessageHooks
{
public:
    int ShowMessage(unsigned int uType, const wchar_t* szFormat, va_list args) override
    {
        return CsMessageVW(uType, TranslateKorToEng(szFormat), args);
    }
};

CAppTableMessageHooks s_kHooks;
TableMessageHooks* s_pReplaced = nullptr;

} // namespace

void InstallTableMessageHooks()
{
    s_pReplaced = SetTableMessageHooks(&s_kHooks);
}

void RemoveTableMessageHooks()
{
    SetTableMessageHooks(s_pReplaced);
    s_pReplaced = nullptr;
}
