#pragma once
// How an interpolator's value goes to and from a NIF stream and into a debug line, whatever its
// kind: a float as one float32 (shown with "%g"), a bool byte as one byte (shown as a number), a
// point, colour or rotation through its own binary form and debug string.

#include "engine/main/object/NifStream.h"
#include "engine/system/NiDebugStrings.h"

#include <type_traits>

template <class Value>
void ReadInterpValue(NifStream& stream, Value& value)
{
    if constexpr (std::is_arithmetic_v<Value>) {
        stream.Read(value);
    } else {
        value.LoadBinary(stream);
    }
}

template <class Value>
void WriteInterpValue(NifStream& stream, const Value& value)
{
    if constexpr (std::is_arithmetic_v<Value>) {
        stream.Write(value);
    } else {
        value.SaveBinary(stream);
    }
}

template <class Value>
char* InterpValueDebugString(const char* label, const Value& value)
{
    if constexpr (std::is_floating_point_v<Value>) {
        return DebugStringFloat(label, value);
    } else if constexpr (std::is_integral_v<Value>) {
        return DebugStringUInt(label, value);
    } else {
        return value.DebugString(label);
    }
}
