/*
 * Builds each description in a block of its own, sized before formatting from the label's length
 * plus the longest value the type can print. A null label or name counts as empty, and the result
 * is null when the allocation fails. The sizes must change together with their format strings, or
 * the text is cut.
 */
#include "engine/system/NiDebugStrings.h"

#include "engine/system/EngineServices.h"

#include <cstring>

namespace {

size_t LabelLength(const char* label)
{
    return label ? std::strlen(label) : 0;
}

// Allocates exactly `size` bytes and formats into them (cut, never overrun).
template <class... Args>
char* Make(size_t size, const char* format, Args... args)
{
    char* text = static_cast<char*>(NiMemAlloc(size));
    if (text) {
        SafeFormat(text, size, format, args...);
    }
    return text;
}

} // namespace

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
#pragma GCC diagnostic ignored "-Wformat-security"

char* DebugStringHeader(const char* name)
{
    // Two dashed parts of 4 characters and the terminator make 9.
    return Make(LabelLength(name) + 9, "--- %s ---", name ? name : "");
}

char* DebugStringBool(const char* label, unsigned int value)
{
    // Only the low byte counts, so 0x100 prints as false; " = false" and the terminator need 9.
    return Make(LabelLength(label) + 9, (value & 0xFF) ? "%s = true" : "%s = false", label ? label : "");
}

char* DebugStringUChar(const char* label, unsigned int value)
{
    return Make(LabelLength(label) + 7, "%s = %u", label ? label : "", value & 0xFFu);
}

char* DebugStringShort(const char* label, short value)
{
    return Make(LabelLength(label) + 10, "%s = %hd", label ? label : "", value);
}

char* DebugStringUShort(const char* label, unsigned short value)
{
    return Make(LabelLength(label) + 9, "%s = %hu", label ? label : "", value);
}

char* DebugStringInt(const char* label, int value)
{
    // " = " takes 3, "-2147483648" takes 11 and the terminator 1, which makes 15.
    return Make(LabelLength(label) + 15, "%s = %d", label ? label : "", value);
}

char* DebugStringUInt(const char* label, unsigned int value)
{
    return Make(LabelLength(label) + 14, "%s = %u", label ? label : "", value);
}

char* DebugStringFloat(const char* label, float value)
{
    // The longest finite values, such as "-3.40282e+38", take 12 characters, so 16 would do and 20
    // leaves some spare.
    return Make(LabelLength(label) + 20, "%s = %g", label ? label : "", static_cast<double>(value));
}

char* DebugStringPointer(const char* label, const void* value)
{
    // Room for " = ", a "0x" and every hex digit of an address of this build, and the terminator.
    return Make(LabelLength(label) + 8 + 2 * sizeof(void*), "%s = %p", label ? label : "", value);
}

char* DebugStringText(const char* label, const char* text)
{
    if (!text) {
        return Make(LabelLength(label) + 8, "%s = NULL", label ? label : "");
    }
    return Make(LabelLength(label) + std::strlen(text) + 4, "%s = %s", label ? label : "", text);
}

#pragma GCC diagnostic pop

void FreeDebugStrings(NiDebugStringList& list)
{
    // The list holds bare pointers, so the texts are freed before the list forgets them; null
    // entries are harmless to NiMemFree.
    for (unsigned int i = 0; i < list.GetSize(); ++i) {
        NiMemFree(list.GetAt(i));
    }
    list.RemoveAll();
}
