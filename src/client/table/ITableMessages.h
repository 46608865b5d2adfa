#pragma once
// How the table system shows its message boxes. The texts are the tables' own (Korean formats); the shell
// above, which holds the dictionary, installs an implementation that shows them in the edition's language
// (SetTableMessages); tests install the recording fake. By default the box shows the text as written.
// Called from the thread that loads the tables; installed before that thread starts.

#include <cstdarg>

class ITableMessages
{
public:
    virtual ~ITableMessages() = default;

    // Shows a box of the MB_* type with the format and its arguments; returns the pressed button.
    virtual int ShowMessage(unsigned int uType, const wchar_t* szFormat, va_list args);
};

// The installed implementation, or the untranslated one when none is installed.
ITableMessages& GetTableMessages();
// Installs an implementation (null restores the untranslated one) and returns the one it replaces (or null).
ITableMessages* SetTableMessages(ITableMessages* pHooks);
