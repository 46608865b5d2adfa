/*
 * Translates a table message's format text before the arguments are filled in, so a translation
 * must keep the same format specifiers in the same order.
 */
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

} // namespace

TableMessageHooks& GetAppTableMessageHooks()
{
    return s_kHooks;
}
