/*
 * Translates the format of a table message, then shows it with CsMessageVW.
 */
#include "client/app/services/TableMessagesApp.h"

#include "client/shell/TranslateKorToEng.h"
#include "client/table/ITableMessages.h"

#include "base/CsMessage.h"

namespace {

class TableMessagesApp : public ITableMessages
{
public:
    int ShowMessage(unsigned int uType, const wchar_t* szFormat, va_list args) override
    {
        // Only the format is translated, so its conversion specifiers must still match args.
        return CsMessageVW(uType, TranslateKorToEng(szFormat), args);
    }
};

TableMessagesApp s_kHooks;

} // namespace

ITableMessages& GetTableMessagesApp()
{
    return s_kHooks;
}
