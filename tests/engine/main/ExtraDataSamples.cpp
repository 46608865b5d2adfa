/*
 * Builds one filled sample for each extra-data class included here and returns them in a vector of
 * smart pointers. Small kinds get their value in the constructor; the others are created, filled
 * through setters and only then handed to a local lambda that names and appends them. The order of
 * those calls is therefore the order of the result. The last sample bypasses the lambda because it
 * must stay unnamed.
 */
#include "ExtraDataSamples.h"

#include "engine/main/object/NiBinaryExtraData.h"
#include "engine/main/object/NiBooleanExtraData.h"
#include "engine/main/object/NiColorExtraData.h"
#include "engine/main/object/NiFloatExtraData.h"
#include "engine/main/object/NiFloatsExtraData.h"
#include "engine/main/object/NiIntegerExtraData.h"
#include "engine/main/object/NiIntegersExtraData.h"
#include "engine/main/object/NiStringExtraData.h"
#include "engine/main/object/NiStringsExtraData.h"
#include "engine/main/object/NiSwitchStringExtraData.h"
#include "engine/main/object/NiVectorExtraData.h"
#include "engine/main/object/NiVertWeightsExtraData.h"

namespace test {

std::vector<NiObjectPtr> MakeAllExtraData()
{
    std::vector<NiObjectPtr> all;
    // Takes the raw pointer straight from new; the NiObjectPtr that emplace_back builds from it
    // then holds the object, so nothing here deletes a sample.
    auto named = [&](NiExtraData* data, const char* name) {
        data->SetName(name);
        all.emplace_back(data);
    };

    named(new NiExtraData(), "plain");
    // The leading 0 and the bytes above 0x7F would show up code that treats the block as a C
    // string or as signed characters.
    const unsigned char bytes[] = {0, 1, 2, 0xFE, 0xFF};
    auto* binary = new NiBinaryExtraData();
    binary->SetValue(sizeof(bytes), bytes);
    named(binary, "binary");
    named(new NiBooleanExtraData(true), "flag");
    auto* color = new NiColorExtraData();
    color->SetValue(0.25f, 0.5f, 0.75f, 0.125f);
    named(color, "colour");
    named(new NiFloatExtraData(-3.5f), "float");
    const float floats[] = {1.0f, -2.5f, 1e30f};
    auto* floatArray = new NiFloatsExtraData();
    floatArray->SetArray(3, floats);
    named(floatArray, "floats");
    named(new NiIntegerExtraData(-123456), "integer");
    // The last value is the largest an int32_t can hold.
    const int32_t integers[] = {7, -8, 2147483647};
    auto* integerArray = new NiIntegersExtraData();
    integerArray->SetArray(3, integers);
    named(integerArray, "integers");
    named(new NiStringExtraData(NiSharedString("the value")), "string");
    auto* strings = new NiStringsExtraData();
    // Three slots but only 0 and 2 are assigned, so the sample also covers an entry left as
    // SetSize made it.
    strings->SetSize(3);
    strings->SetValue(0, "first");
    strings->SetValue(2, "third");
    named(strings, "strings");
    auto* switchStrings = new NiSwitchStringExtraData();
    switchStrings->SetSize(2);
    switchStrings->SetValue(0, "off");
    switchStrings->SetValue(1, "on");
    switchStrings->SetIndex(1);
    named(switchStrings, "switch");
    auto* vector = new NiVectorExtraData();
    vector->SetValue(1.0f, 2.0f, 3.0f, 4.0f);
    named(vector, "vector");
    // Streams no bytes at all, not even a name: left unnamed so that a loaded copy can equal it.
    all.emplace_back(new NiVertWeightsExtraData());
    return all;
}

} // namespace test
