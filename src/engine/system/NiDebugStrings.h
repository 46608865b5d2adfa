#pragma once
// Texts with which engine objects describe themselves, one line per class level and per member:
// a header "--- <type name> ---" and member lines "<label> = <value>".
//
// Each function returns a new text from NiMemAlloc, sized for its longest possible content and
// formatted with SafeFormat (cut, never overrun). The caller appends it to a NiDebugStringList and
// owns it: free with NiMemFree, or the whole list with FreeDebugStrings.

#include "engine/system/NiTArray.h"

using NiDebugStringList = NiTPrimitiveArray<char*>;

char* DebugStringHeader(const char* name);                  // "--- %s ---"
char* DebugStringBool(const char* label, unsigned int value);   // true when the low byte is not 0
char* DebugStringUChar(const char* label, unsigned int value);  // the low 8 bits
char* DebugStringShort(const char* label, short value);
char* DebugStringUShort(const char* label, unsigned short value);
char* DebugStringInt(const char* label, int value);
char* DebugStringUInt(const char* label, unsigned int value);
char* DebugStringFloat(const char* label, float value);      // "%g"
char* DebugStringPointer(const char* label, const void* value);
char* DebugStringText(const char* label, const char* text);  // "<label> = NULL" for a null text

// Frees every text of the list and empties it.
void FreeDebugStrings(NiDebugStringList& list);
