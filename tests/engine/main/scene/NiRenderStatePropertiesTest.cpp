// The alpha, z-buffer, stencil, material, vertex-colour, fog and switch properties: defaults, bit
// fields, old and new stream layouts, equality, cloning, debug lines and the material's renderer hook.
#include "NamedTestClasses.h"
#include "support/NifFileBuilder.h"

#include "engine/main/scene/NiAlphaProperty.h"
#include "engine/main/object/NiCloneContext.h"
#include "engine/main/scene/NiDitherProperty.h"
#include "engine/main/scene/NiFogProperty.h"
#include "engine/main/scene/NiMaterialProperty.h"
#include "engine/main/scene/NiRendererSpecificProperty.h"
#include "engine/main/scene/NiShadeProperty.h"
#include "engine/main/scene/NiSpecularProperty.h"
#include "engine/main/scene/NiStencilProperty.h"
#include "engine/main/scene/NiVertexColorProperty.h"
#include "engine/main/scene/NiWireframeProperty.h"
#include "engine/main/scene/NiZBufferProperty.h"
#include "engine/main/object/NifStream.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using test::NifBytes;
using test::NifFileSpec;

namespace {

// Copies the collected strings into std::string before FreeDebugStrings releases the list's own,
// so the result does not depend on the list. A null entry becomes a visible marker, because
// building a std::string from a null pointer is undefined.
std::vector<std::string> DebugLines(const NiObject* object)
{
    NiDebugStringList list;
    object->CollectDebugStrings(list);
    std::vector<std::string> lines;
    for (unsigned int i = 0; i < list.GetSize(); ++i) {
        lines.emplace_back(list.GetAt(i) ? list.GetAt(i) : "<null>");
    }
    FreeDebugStrings(list);
    return lines;
}

// The lines a property adds after the NiObjectNET and NiProperty lines, its own header included.
std::vector<std::string> OwnDebugLines(const NiProperty* property)
{
    std::vector<std::string> lines = DebugLines(property);
    const auto header = std::find(lines.begin(), lines.end(), "--- NiProperty ---");
    EXPECT_NE(header, lines.end());
    // If the header is absent, the complete list is returned, so the caller's comparison fails
    // with the real lines in its output. Otherwise the result starts one past the header, which
    // relies on NiProperty adding no further lines of its own.
    return header == lines.end() ? lines : std::vector<std::string>(header + 1, lines.end());
}

// Loads a file of `version` holding one property block: the NiObjectNET part, then `fields`.
NiObjectPtr LoadOneProperty(uint32_t version, const char* type, const std::vector<uint8_t>& fields)
{
    NifFileSpec spec;
    spec.version = version;
    spec.types = {type};
    spec.strings = {"p"};
    NifBytes block = spec.NewBlock();
    // The three words are the name as an index into the string table (0 is "p"), an extra-data
    // count of 0 and an empty controller link. The type-specific bytes follow directly.
    block.U32(0).U32(0).U32(NifStream::NULL_LINK).Bytes(fields);
    spec.AddBlock(0, block);
    spec.tops = {0};
    const std::vector<uint8_t> bytes = test::BuildNif(spec);
    NifStream stream;
    const bool loaded = stream.LoadBuffer(bytes.data(), static_cast<uint32_t>(bytes.size()));
    EXPECT_TRUE(loaded) << stream.GetLastErrorText();
    // The returned smart pointer takes a reference before the local stream is destroyed, so the
    // object outlives it. A failed load gives null, which callers must check before using the
    // result.
    return loaded ? stream.GetTopObjectAt(0) : nullptr;
}

// Saves the object alone and returns the bytes its block ends with (after its NiObjectNET part).
std::vector<uint8_t> SavedFields(NiObject* object)
{
    NifStream stream;
    stream.InsertTopObject(object);
    char* buffer = nullptr;
    uint32_t size = 0;
    EXPECT_TRUE(stream.SaveBuffer(buffer, size));
    // The bytes are copied before NiMemFree gives the buffer back. The vector holds the complete
    // file, not just the fields; LastFieldBytes cuts the wanted part out.
    std::vector<uint8_t> file(buffer, buffer + size);
    NiMemFree(buffer);
    // The file ends with the top-object count and link; the block before them ends with the fields.
    return file;
}

// Counts back from the end of a file saved with exactly one top object. The last 8 bytes are
// skipped, and the `count` bytes before them are returned. The file must hold at least count + 8
// bytes, or the iterators would run before its start.
std::vector<uint8_t> LastFieldBytes(const std::vector<uint8_t>& file, size_t count)
{
    constexpr size_t TOP_LIST = 8;
    return std::vector<uint8_t>(file.end() - TOP_LIST - count, file.end() - TOP_LIST);
}

// Copies an object by way of the stream code and casts the result to its own class. The returned
// pointer takes its reference before the local one lets go, so the copy survives the return. A
// failed cast yields null.
template <class T>
NiPointer<T> RoundTrip(T* object)
{
    NiPointer<NiObject> copy = object->StreamCopy();
    return NiPointer<T>(NiTypeCastTo<T>(copy));
}

} // namespace

TEST(NiAlphaProperty, DefaultsAndFieldSettersTouchOnlyTheirBits)
{
    NiPointer<NiAlphaProperty> alpha(new NiAlphaProperty());
    // 0x00EC breaks down as blending off in bit 0, source mode 6 in bits 1-4 and destination mode
    // 7 in bits 5-8. The higher fields are zero, so TEST_ALWAYS is the zero value of the test
    // mode.
    EXPECT_EQ(alpha->GetFlags(), 0x00EC);
    EXPECT_FALSE(alpha->GetAlphaBlending());
    EXPECT_EQ(alpha->GetSrcBlendMode(), NiAlphaProperty::ALPHA_SRCALPHA);
    EXPECT_EQ(alpha->GetDestBlendMode(), NiAlphaProperty::ALPHA_INVSRCALPHA);
    EXPECT_FALSE(alpha->GetAlphaTesting());
    EXPECT_EQ(alpha->GetTestMode(), NiAlphaProperty::TEST_ALWAYS);
    EXPECT_FALSE(alpha->GetNoSorter());
    EXPECT_EQ(alpha->GetTestRef(), 0);

    // 15 fills the four destination bits completely: 15 << 5 is 0x01E0, and with the untouched
    // source bits 0x000C this gives 0x01EC. The cast is needed because 15 is used as a plain
    // number here, to show the field's width.
    alpha->SetDestBlendMode(NiAlphaProperty::AlphaFunction(15));
    EXPECT_EQ(alpha->GetFlags(), 0x01EC);
    alpha->SetTestMode(NiAlphaProperty::TEST_NEVER);
    alpha->SetAlphaTesting(true);
    alpha->SetNoSorter(true);
    alpha->SetAlphaBlending(true);
    // The added terms are TEST_NEVER (7 << 10 = 0x1C00), the test switch in bit 9, the no-sorter
    // switch in bit 13 and blending in bit 0. Writing them as separate terms shows that no setter
    // disturbed a neighbouring field.
    EXPECT_EQ(alpha->GetFlags(), 0x01EC | 0x1C00 | 0x0200 | 0x2000 | 0x0001);
    alpha->SetSrcBlendMode(NiAlphaProperty::ALPHA_ONE);
    // The source field sits between the blending bit and the destination field, so an overly wide
    // mask in its setter would show up here.
    EXPECT_EQ(alpha->GetDestBlendMode(), 15);
    EXPECT_EQ(alpha->GetTestMode(), NiAlphaProperty::TEST_NEVER);
}

TEST(NiAlphaProperty, EqualityIgnoresBitsFourteenAndFifteenButNotTheReference)
{
    NiPointer<NiAlphaProperty> a(new NiAlphaProperty());
    NiPointer<NiAlphaProperty> b(new NiAlphaProperty());
    // Bit 14 lies above the no-sorter switch in bit 13, which is the highest bit that takes part
    // in the comparison.
    b->SetFlags(0x00EC | 0x4000);
    EXPECT_TRUE(a->IsEqualTo(b));
    b->SetFlags(0x00EC | 0x2000);
    EXPECT_FALSE(a->IsEqualTo(b));
    b->SetFlags(0x00EC);
    // The flags are equal again at this point, so only the separate reference value can make the
    // two differ.
    b->SetTestRef(128);
    EXPECT_FALSE(a->IsEqualTo(b));
    // Comparing with another class must return false before any alpha field is read from it.
    NiPointer<NiZBufferProperty> other(new NiZBufferProperty());
    EXPECT_FALSE(a->IsEqualTo(other));
}

TEST(NiAlphaProperty, DebugLinesNameEveryField)
{
    NiPointer<NiAlphaProperty> alpha(new NiAlphaProperty());
    alpha->SetTestRef(200);
    const std::vector<std::string> expected = {
        "--- NiAlphaProperty ---", "m_bAlpha = false",     "m_eSrcBlend = ALPHA_SRCALPHA",
        "m_eDestBlend = ALPHA_INVSRCALPHA", "m_bAlphaTest = false", "m_eTestMode = TEST_ALWAYS",
        "m_ucTestRef = 200",       "m_bNoSorter = false",
    };
    EXPECT_EQ(OwnDebugLines(alpha), expected);
    // 11 fits the four-bit field but has no name in the debug table. Index 2 is the source line,
    // after the class header and the blending switch.
    alpha->SetSrcBlendMode(NiAlphaProperty::AlphaFunction(11));
    EXPECT_EQ(OwnDebugLines(alpha)[2], "m_eSrcBlend = UNKNOWN!!!");
    const std::vector<std::string> all = DebugLines(alpha);
    EXPECT_EQ(all[0], "--- NiObject ---");
    // Index 3 means the NiObject section takes three lines, its header and two more, and that base
    // class sections come first.
    EXPECT_EQ(all[3], "--- NiObjectNET ---");
}

TEST(NiZBufferProperty, AnOldFileCarriesTheComparisonInAWordOfItsOwn)
{
    NiPointer<NiZBufferProperty> fresh(new NiZBufferProperty());
    // 0x000F is the test switch in bit 0, the write switch in bit 1 and function 3 in bits 2-5.
    EXPECT_EQ(fresh->GetFlags(), 0x000F);
    EXPECT_TRUE(fresh->GetZBufferTest());
    EXPECT_TRUE(fresh->GetZBufferWrite());
    EXPECT_EQ(fresh->GetTestFunction(), NiZBufferProperty::TEST_LESSEQUAL);

    NiObjectPtr loaded = LoadOneProperty(NIF_VERSION_20_1_0_1, "NiZBufferProperty",
                                         NifBytes().U16(0x0003).U32(6).Data());
    auto* zbuffer = NiTypeCastTo<NiZBufferProperty>(loaded);
    ASSERT_NE(zbuffer, nullptr);
    // The old record's function word is shifted into the flags: 0x0003 | (6 << 2) = 0x001B.
    EXPECT_EQ(zbuffer->GetFlags(), 0x001B);
    EXPECT_EQ(zbuffer->GetTestFunction(), NiZBufferProperty::TEST_GREATEREQUAL);

    // A comparison too large for its four bits does not spill into the others.
    loaded = LoadOneProperty(NIF_VERSION_20_1_0_1, "NiZBufferProperty", NifBytes().U16(0x0040).U32(0x13).Data());
    ASSERT_NE(loaded, nullptr);
    // 0x13 is cut to its low four bits, 3, and 3 << 2 is 0x0C. Together with the record's own
    // 0x0040 that makes 0x004C. Without the cut, 0x13 << 2 would also set bit 6, which here is
    // already set by the flag word.
    EXPECT_EQ(static_cast<NiZBufferProperty*>(loaded.Get())->GetFlags(), 0x004C);

    // Newer files hold the flag word only, and saving always writes that.
    loaded = LoadOneProperty(NifPackVersion(20, 1, 0, 2), "NiZBufferProperty", NifBytes().U16(0x001B).Data());
    ASSERT_NE(loaded, nullptr);
    // Both objects were loaded with the name "p", so the named-object part matches and the flags
    // decide.
    EXPECT_TRUE(loaded->IsEqualTo(zbuffer));
    const std::vector<uint8_t> file = SavedFields(zbuffer);
    // Fourteen bytes are taken: three four-byte words of the NiObjectNET part and the two flag
    // bytes, low byte first. A leftover comparison word from the old layout would shift the
    // sequence and fail the match.
    EXPECT_EQ(LastFieldBytes(file, 2 + 12), (std::vector<uint8_t>{0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF,
                                                                  0x1B, 0x00}))
        << "name index, no extra data, no controller, then only the flags";
}

TEST(NiZBufferProperty, EqualityAndDebugLinesUseTheFirstSixBits)
{
    NiPointer<NiZBufferProperty> a(new NiZBufferProperty());
    NiPointer<NiZBufferProperty> b(new NiZBufferProperty());
    // 0xFFC0 sets bits 6-15, which lie above the function field, so equality must not see them.
    b->SetFlags(0x000F | 0xFFC0);
    EXPECT_TRUE(a->IsEqualTo(b));
    b->SetZBufferWrite(false);
    EXPECT_FALSE(a->IsEqualTo(b));

    // Function 9 fits the four bits but has no name, and the shift leaves both switches off.
    a->SetFlags(9 << 2);
    const std::vector<std::string> expected = {"--- NiZBufferProperty ---", "m_bZTest = false", "m_bZWrite = false",
                                               "Test Function = UNKNOWN!!!"};
    EXPECT_EQ(OwnDebugLines(a), expected);
}

TEST(NiStencilProperty, AnOldRecordPacksItsWordsIntoTheFlagsAndSavesTheNewLayout)
{
    NiPointer<NiStencilProperty> fresh(new NiStencilProperty());
    // 0x4180 is pass action 3 in bits 7-9 (0x0180) and function 4 in bits 12-15 (0x4000). The
    // enable bit, the fail and depth-fail actions and the draw mode are zero.
    EXPECT_EQ(fresh->GetFlags(), 0x4180);
    EXPECT_EQ(fresh->GetStencilMask(), 0xFFFFFFFFu);
    EXPECT_EQ(fresh->GetStencilReference(), 0u);
    EXPECT_EQ(fresh->GetStencilFunction(), NiStencilProperty::TEST_GREATER);
    EXPECT_EQ(fresh->GetStencilPassAction(), NiStencilProperty::ACTION_INCREMENT);

    // The old record is one enable byte followed by seven words: function, reference, mask, fail
    // action, depth-fail action, pass action and draw mode. Reference and mask stay separate
    // fields; the others move into the flag word.
    const std::vector<uint8_t> old =
        NifBytes().U8(1).U32(2).U32(5).U32(0xFF).U32(1).U32(2).U32(3).U32(3).Data();
    NiObjectPtr loaded = LoadOneProperty(NIF_VERSION_20_1_0_1, "NiStencilProperty", old);
    auto* stencil = NiTypeCastTo<NiStencilProperty>(loaded);
    ASSERT_NE(stencil, nullptr);
    // Worked out from the record: enable 1, fail 1 << 1 = 0x0002, depth-fail 2 << 4 = 0x0020, pass
    // 3 << 7 = 0x0180, draw mode 3 << 10 = 0x0C00 and function 2 << 12 = 0x2000. Their sum is
    // 0x2DA3.
    EXPECT_EQ(stencil->GetFlags(), 0x2DA3);
    EXPECT_EQ(stencil->GetStencilReference(), 5u);
    EXPECT_EQ(stencil->GetStencilMask(), 0xFFu);
    EXPECT_TRUE(stencil->GetStencilOn());
    EXPECT_EQ(stencil->GetStencilFunction(), NiStencilProperty::TEST_EQUAL);
    EXPECT_EQ(stencil->GetStencilFailAction(), NiStencilProperty::ACTION_ZERO);
    EXPECT_EQ(stencil->GetStencilPassZFailAction(), NiStencilProperty::ACTION_REPLACE);
    EXPECT_EQ(stencil->GetStencilPassAction(), NiStencilProperty::ACTION_INCREMENT);
    EXPECT_EQ(stencil->GetDrawMode(), NiStencilProperty::DRAW_BOTH);

    const std::vector<uint8_t> file = SavedFields(stencil);
    // The new layout is the two flag bytes, the four-byte reference and the four-byte mask, low
    // byte first.
    EXPECT_EQ(LastFieldBytes(file, 10), (std::vector<uint8_t>{0xA3, 0x2D, 5, 0, 0, 0, 0xFF, 0, 0, 0}));
    // One byte further back lies the last byte of the empty controller link, 0xFFFFFFFF. Had the
    // old enable byte or a further word been written as well, something else would stand there.
    EXPECT_EQ(LastFieldBytes(file, 11)[0], 0xFF) << "the ten bytes follow the controller link directly";

    // Feeding the saved bytes back under a newer version checks that reader and writer agree on
    // the new layout.
    NiObjectPtr reloaded = LoadOneProperty(NifPackVersion(20, 1, 0, 2), "NiStencilProperty",
                                           LastFieldBytes(file, 10));
    ASSERT_NE(reloaded, nullptr);
    EXPECT_TRUE(reloaded->IsEqualTo(stencil));
}

TEST(NiStencilProperty, EveryFlagBitCountsForEqualityAndDebugLinesKeepTheirSpelling)
{
    NiPointer<NiStencilProperty> a(new NiStencilProperty());
    // The fields fill the word without gaps: 1 + 3 + 3 + 3 + 2 + 4 = 16 bits. Flipping any single
    // one must therefore break equality, unlike in the classes that mask bits out.
    for (int bit = 0; bit < 16; ++bit) {
        NiPointer<NiStencilProperty> b(new NiStencilProperty());
        b->SetFlags(static_cast<uint16_t>(a->GetFlags() ^ (1u << bit)));
        EXPECT_FALSE(a->IsEqualTo(b)) << "bit " << bit;
    }
    NiPointer<NiStencilProperty> b(new NiStencilProperty());
    b->SetStencilMask(0xFF);
    EXPECT_FALSE(a->IsEqualTo(b));

    // 7 is the largest value three bits can hold and has no name among the actions. The expected
    // lines are matched exactly, so "Funtion" is part of the text that must stay.
    a->SetStencilPassAction(NiStencilProperty::Action(7));
    const std::vector<std::string> expected = {
        "--- NiStencilProperty ---",        "Enabled = false",
        "m_uiRef = 0",                      "m_uiMask = 4294967295",
        "Test Funtion = TEST_GREATER",      "Test Fail Action = ACTION_KEEP",
        "Depth Fail Action = ACTION_KEEP",  "Test Pass Action = UNKNOWN!!!",
        "Draw Mode = DRAW_CCW_OR_BOTH",
    };
    EXPECT_EQ(OwnDebugLines(a), expected);
}

TEST(NiVertexColorProperty, AnOldRecordPlacesSourceAndLightingModes)
{
    NiPointer<NiVertexColorProperty> fresh(new NiVertexColorProperty());
    // 0x0008 is lighting mode 1 in bit 3; the source mode in bits 4-5 is zero, which is
    // SOURCE_IGNORE.
    EXPECT_EQ(fresh->GetFlags(), 0x0008);
    EXPECT_EQ(fresh->GetLightingMode(), NiVertexColorProperty::LIGHTING_E_A_D);
    EXPECT_EQ(fresh->GetSourceMode(), NiVertexColorProperty::SOURCE_IGNORE);

    NiObjectPtr loaded = LoadOneProperty(NIF_VERSION_20_1_0_1, "NiVertexColorProperty",
                                         NifBytes().U16(0).U32(2).U32(1).Data());
    auto* vertexColor = NiTypeCastTo<NiVertexColorProperty>(loaded);
    ASSERT_NE(vertexColor, nullptr);
    // The record stores the source word before the lighting word, so 2 and 1 become (2 << 4) | (1
    // << 3) = 0x0028. Reading them in the other order would give 0x0010 plus whatever spilled from
    // the lighting bit.
    EXPECT_EQ(vertexColor->GetFlags(), 0x0028);
    const std::vector<uint8_t> file = SavedFields(vertexColor);
    EXPECT_EQ(LastFieldBytes(file, 6), (std::vector<uint8_t>{0xFF, 0xFF, 0xFF, 0xFF, 0x28, 0x00}))
        << "the flag word only, after the controller link";

    NiPointer<NiVertexColorProperty> other(new NiVertexColorProperty());
    // The loaded object is named "p" and names take part in equality, so the fresh object needs
    // the same name before the flags alone can decide.
    other->SetName(vertexColor->GetName());
    other->SetFlags(0x0028 | 0x0007 | 0xFFC0);
    EXPECT_TRUE(vertexColor->IsEqualTo(other)) << "only bits 3-5 count";
    other->SetLightingMode(NiVertexColorProperty::LIGHTING_E);
    EXPECT_FALSE(vertexColor->IsEqualTo(other));

    // 0x0030 is source mode 3, a value the two bits can hold but for which no name exists. Bit 3
    // is clear, which is LIGHTING_E.
    vertexColor->SetFlags(0x0030);
    const std::vector<std::string> expected = {"--- NiVertexColorProperty ---", "Source Mode = UNKNOWN!!!",
                                               "Lighting Mode = LIGHTING_E"};
    EXPECT_EQ(OwnDebugLines(vertexColor), expected);
}

TEST(NiFogProperty, FieldsRoundTripAndTheUnnamedFunctionIsListedUnknown)
{
    NiPointer<NiFogProperty> fog(new NiFogProperty());
    EXPECT_EQ(fog->GetFlags(), 0);
    EXPECT_EQ(fog->GetDepth(), 1.0f);
    EXPECT_EQ(fog->GetFogColor(), NiColor(0, 0, 0));
    fog->SetFog(true);
    fog->SetFogFunction(NiFogProperty::FOG_VERTEX_ALPHA);
    fog->SetDepth(0.25f);
    fog->SetFogColor(NiColor(0.5f, 0.25f, 1.0f));
    NiPointer<NiFogProperty> copy = RoundTrip(fog.Get());
    ASSERT_NE(copy, nullptr);
    // The enable switch is bit 0 and the function sits in bits 1-2: 1 | (2 << 1) = 0x0005.
    EXPECT_EQ(copy->GetFlags(), 0x0005);
    EXPECT_TRUE(copy->IsEqualTo(fog));
    copy->SetFlags(0x0005 | 0x0100);
    EXPECT_TRUE(copy->IsEqualTo(fog)) << "bits above 2 are not compared";
    copy->SetDepth(0.5f);
    EXPECT_FALSE(copy->IsEqualTo(fog));

    // Function 3 is the one value of the two-bit field without a name. The colour is printed with
    // three decimals, the depth in short form.
    fog->SetFlags(0x0007);
    const std::vector<std::string> expected = {"--- NiFogProperty ---", "Enable = true", "Depth = 0.25",
                                               "Function = UNKNOWN!!!", "Color = (0.500,0.250,1.000)"};
    EXPECT_EQ(OwnDebugLines(fog), expected);
}

TEST(NiSwitchProperties, BitZeroIsTheSwitchAndTheOnlyBitCompared)
{
    NiPointer<NiShadeProperty> shade(new NiShadeProperty());
    EXPECT_TRUE(shade->GetSmooth());
    EXPECT_EQ(shade->GetFlags(), 1);
    NiPointer<NiShadeProperty> otherShade(new NiShadeProperty());
    otherShade->SetFlags(0x0003);
    EXPECT_TRUE(shade->IsEqualTo(otherShade)) << "bit 1 means nothing";
    otherShade->SetSmooth(false);
    // Clearing the switch must leave the other bits alone: 0x0003 becomes 0x0002, not zero.
    EXPECT_EQ(otherShade->GetFlags(), 0x0002);
    EXPECT_FALSE(shade->IsEqualTo(otherShade));

    EXPECT_EQ(NiDitherProperty().GetFlags(), 0);
    EXPECT_EQ(NiSpecularProperty().GetFlags(), 0);
    EXPECT_EQ(NiWireframeProperty().GetFlags(), 0);

    const struct {
        NiPropertyPtr property;
        const char* line;
    } cases[] = {
        {new NiDitherProperty(), "m_bDither = false"},
        {shade.Get(), "m_bSmooth = true"},
        {new NiSpecularProperty(), "m_bSpec = false"},
        {new NiWireframeProperty(), "m_bWireframe = false"},
    };
    // The header is built from the class name at run time, so one loop covers the four classes.
    // The size check comes first because lines[1] is read without a further test.
    for (const auto& c : cases) {
        const std::vector<std::string> lines = OwnDebugLines(c.property);
        ASSERT_EQ(lines.size(), 2u);
        EXPECT_EQ(lines[0], std::string("--- ") + c.property->GetType()->GetName() + " ---");
        EXPECT_EQ(lines[1], c.line);
    }
}

TEST(NiMaterialProperty, SerialNumbersRevisionsAndEquality)
{
    NiPointer<NiMaterialProperty> first(new NiMaterialProperty());
    NiPointer<NiMaterialProperty> second(new NiMaterialProperty());
    // Holds only because nothing creates another material between the two constructions. The next
    // check is a lower bound, since materials made earlier in the process have already taken
    // numbers.
    EXPECT_EQ(second->GetIndex(), first->GetIndex() + 1);
    EXPECT_GE(first->GetIndex(), 2);
    EXPECT_TRUE(first->IsEqualTo(second)) << "serial numbers are not compared";
    EXPECT_EQ(first->GetAmbientColor(), NiColor(0.5f, 0.5f, 0.5f));
    EXPECT_EQ(first->GetDiffuseColor(), NiColor(0.5f, 0.5f, 0.5f));
    EXPECT_EQ(first->GetSpecularColor(), NiColor(0, 0, 0));
    EXPECT_EQ(first->GetEmittance(), NiColor(0, 0, 0));
    EXPECT_EQ(first->GetShineness(), 4.0f);
    EXPECT_EQ(first->GetAlpha(), 1.0f);
    EXPECT_EQ(first->GetRevisionID(), 1u);

    first->SetEmittance(NiColor(1, 0, 0));
    first->SetDiffuseColor(NiColor(0.1f, 0.2f, 0.3f));
    // The revision starts at 1 and each of the two colour setters adds one. A setter that forgot
    // to count would leave the number at 2 here.
    EXPECT_EQ(first->GetRevisionID(), 3u);
    first->SetAlpha(0.5f);
    EXPECT_FALSE(first->IsEqualTo(second));

    NiPointer<NiObject> clone = first->Clone();
    auto* copy = NiTypeCastTo<NiMaterialProperty>(clone);
    ASSERT_NE(copy, nullptr);
    // A clone takes a number of its own from the running counter instead of inheriting the
    // source's.
    EXPECT_GT(copy->GetIndex(), second->GetIndex());
    // The revision starts over too, although the source has already reached at least 3. The clone
    // still compares equal below, so neither number takes part in equality.
    EXPECT_EQ(copy->GetRevisionID(), 1u);
    EXPECT_TRUE(copy->IsEqualTo(first));

    NiPointer<NiMaterialProperty> loaded = RoundTrip(first.Get());
    ASSERT_NE(loaded, nullptr);
    EXPECT_TRUE(loaded->IsEqualTo(first));
    EXPECT_EQ(loaded->GetEmittance(), NiColor(1, 0, 0));

    const std::vector<std::string> lines = OwnDebugLines(first);
    const std::vector<std::string> expected = {
        "--- NiMaterialProperty ---",  "m_amb = (0.500,0.500,0.500)", "m_diff = (0.100,0.200,0.300)",
        "m_spec = (0.000,0.000,0.000)", "m_emit = (1.000,0.000,0.000)", "m_fShine = 4",
        "m_fAlpha = 0.5",
    };
    EXPECT_EQ(lines, expected);
}

TEST(NiMaterialProperty, DestructionLetsTheCurrentRendererDropItsData)
{
    // A renderer left current by another test would make both halves of this test meaningless, so
    // the test stops here in that case.
    ASSERT_EQ(NiRenderer::GetCurrent(), nullptr);
    {
        NiPointer<NiMaterialProperty> alone(new NiMaterialProperty());
    }  // no renderer: nothing to tell

    // Constructing a renderer is enough to make it the current one; no separate call registers it.
    NiPointer<test::TestRenderer> renderer(new test::TestRenderer());
    EXPECT_EQ(NiRenderer::GetCurrent(), renderer.Get());
    const NiMaterialProperty* address = nullptr;
    {
        NiPointer<NiMaterialProperty> material(new NiMaterialProperty());
        // The address is kept only for comparison with the purge record. The material is gone when
        // the inner scope ends, so it must not be dereferenced afterwards.
        address = material;
    }
    ASSERT_EQ(renderer->m_kPurged.size(), 1u);
    EXPECT_EQ(renderer->m_kPurged[0], address);
    // Dropping the last reference destroys the renderer, and that must also clear the current
    // pointer, or later materials would report to a dead object.
    renderer = nullptr;
    EXPECT_EQ(NiRenderer::GetCurrent(), nullptr);
    NiRenderer::RemoveMaterial(nullptr);  // no current renderer: a no-op
}

TEST(NiRenderStateProperties, EveryKindRoundTripsAndClonesEqual)
{
    NiPointer<NiAlphaProperty> alpha(new NiAlphaProperty());
    // Most properties below get a value other than their default, because a stream or clone
    // routine that skipped a field would otherwise still produce an equal object.
    alpha->SetAlphaBlending(true);
    alpha->SetTestRef(77);
    NiPointer<NiStencilProperty> stencil(new NiStencilProperty());
    stencil->SetStencilReference(9);
    stencil->SetDrawMode(NiStencilProperty::DRAW_CW);
    NiPointer<NiWireframeProperty> wireframe(new NiWireframeProperty());
    wireframe->SetWireframe(true);
    NiPointer<NiDitherProperty> dither(new NiDitherProperty());
    dither->SetDithering(true);
    NiPointer<NiSpecularProperty> specular(new NiSpecularProperty());
    specular->SetSpecular(true);
    NiPointer<NiZBufferProperty> zbuffer(new NiZBufferProperty());
    zbuffer->SetTestFunction(NiZBufferProperty::TEST_NEVER);
    NiPointer<NiVertexColorProperty> vertexColor(new NiVertexColorProperty());
    vertexColor->SetSourceMode(NiVertexColorProperty::SOURCE_EMISSIVE);
    NiPointer<NiRendererSpecificProperty> specific(new NiRendererSpecificProperty());
    specific->SetName("special");

    // The array holds its own references, so the three objects created inline live as long as the
    // loop needs them.
    const NiPropertyPtr properties[] = {alpha.Get(),    stencil.Get(),  wireframe.Get(),   dither.Get(),
                                        specular.Get(), zbuffer.Get(),  vertexColor.Get(), specific.Get(),
                                        new NiShadeProperty(), new NiFogProperty(), new NiMaterialProperty()};
    for (const NiPropertyPtr& property : properties) {
        SCOPED_TRACE(property->GetType()->GetName());
        NiPointer<NiObject> loaded = property->StreamCopy();
        ASSERT_NE(loaded, nullptr);
        EXPECT_EQ(loaded->GetType(), property->GetType());
        EXPECT_TRUE(loaded->IsEqualTo(property));
        NiCloneContext context;
        // Equality includes the name, and one of the properties is called "special", so the clone
        // has to carry the name over unchanged to compare equal.
        context.m_uiCopyType = NiCloneContext::COPY_EXACT;
        NiPointer<NiObject> clone = property->CloneWith(context);
        // Equality alone would also pass if CloneWith handed back the source itself, hence the
        // address check.
        EXPECT_NE(clone.Get(), property.Get());
        EXPECT_TRUE(clone->IsEqualTo(property));
    }
    // This object and `specific` differ in nothing but the name "special", so the inequality can
    // only come from the named-object comparison.
    NiPointer<NiObject> fresh(new NiRendererSpecificProperty());
    EXPECT_FALSE(fresh->IsEqualTo(specific)) << "the named-object part counts";
}
