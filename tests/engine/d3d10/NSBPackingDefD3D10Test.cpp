// A binary shader's packing definition as a Direct3D 10 vertex description: its shape, the usage
// names as semantic names and entries numbered per stream.
#include "D3D10RendererFixture.h"

#include "engine/main/render/NiVertexInputEntry.h"
#include "engine/shaderlib/NSBPackingDef.h"
#include "support/engine/ShaderReportRecorder.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using Decl = NiShaderDeclaration;
using NSBPackingDefD3D10 = test::D3D10RendererFixture;

// Data type numbers as the packing entries store them. The stride checks below confirm their
// sizes: three floats take 12 bytes and two take 8.
constexpr uint32_t kFloat3 = 2;
constexpr uint32_t kFloat2 = 1;
// Usage numbers as stored in a packing entry; the description turns them into semantic names, 0
// into "POSITION", 3 into "NORMAL" and 5 into "TEXCOORD".
constexpr uint32_t kUsagePosition = 0;
constexpr uint32_t kUsageNormal = 3;
constexpr uint32_t kUsageTexCoord = 5;

TEST_F(NSBPackingDefD3D10, EntriesOnStreams001GiveTwoStreamsOfTwoEntriesNumberedPerStream)
{
    NSBPackingDef packing;
    packing.SetName("Lit");
    packing.AddPackingEntry(0, 0, Decl::SHADERPARAM_POSITION, kFloat3, 0, kUsagePosition, 0);
    packing.AddPackingEntry(0, 1, Decl::SHADERPARAM_NORMAL, kFloat3, 0, kUsageNormal, 0);
    // The second argument runs on across streams, 0, 1, 2, but the description numbers entries
    // within each stream, so this one becomes entry 0 of stream 1. The final 1 is its usage index.
    packing.AddPackingEntry(1, 2, Decl::SHADERPARAM_TEXCOORD0, kFloat2, 0, kUsageTexCoord, 1);

    NiPointer<NiD3D10VertexDescription> description = packing.BuildD3D10VertexDescription();

    ASSERT_NE(description, nullptr);
    EXPECT_EQ(description->GetStreamCount(), 2u);
    // This is the size of the fullest stream, not a count that each stream reaches: stream 0 holds
    // two entries and stream 1 only one.
    EXPECT_EQ(description->GetEntriesPerStream(), 2u);
    struct Expected {
        uint32_t stream;
        uint32_t entry;
        const char* usage;
        int32_t usageIndex;
    };
    for (const Expected& e : {Expected{0, 0, "POSITION", 0}, Expected{0, 1, "NORMAL", 0},
                              Expected{1, 0, "TEXCOORD", 1}}) {
        // The entry number comes first and the stream second, the reverse of the order in
        // Expected.
        const NiVertexInputEntry* entry = description->GetEntry(e.entry, e.stream);
        ASSERT_NE(entry, nullptr) << e.usage;
        EXPECT_STREQ(entry->m_kUsage.CStr(), e.usage);
        EXPECT_EQ(entry->m_iUsageIndex, e.usageIndex) << e.usage;
    }
    // Position and normal at 12 bytes each make 24; stream 1 holds one pair of floats, 8 bytes.
    EXPECT_EQ(description->GetStreamStride(0), 24u);
    EXPECT_EQ(description->GetStreamStride(1), 8u);
}

TEST_F(NSBPackingDefD3D10, AnEntryBackOnAnEarlierStreamTakesThatStreamsNextNumber)
{
    NSBPackingDef packing;
    packing.AddPackingEntry(0, 0, Decl::SHADERPARAM_POSITION, kFloat3, 0, kUsagePosition, 0);
    packing.AddPackingEntry(1, 1, Decl::SHADERPARAM_TEXCOORD0, kFloat2, 0, kUsageTexCoord, 0);
    // Returns to stream 0 after stream 1 was used. A single counter restarted at each change of
    // stream would number this entry 0 again and overwrite the position; a counter per stream
    // gives it 1.
    packing.AddPackingEntry(0, 2, Decl::SHADERPARAM_NORMAL, kFloat3, 0, kUsageNormal, 0);

    NiPointer<NiD3D10VertexDescription> description = packing.BuildD3D10VertexDescription();

    ASSERT_NE(description, nullptr);
    EXPECT_STREQ(description->GetEntry(0, 0)->m_kUsage.CStr(), "POSITION") << "not overwritten";
    EXPECT_STREQ(description->GetEntry(1, 0)->m_kUsage.CStr(), "NORMAL");
}

TEST_F(NSBPackingDefD3D10, ADataTypeWithoutADeclarationTypeGivesNoDescription)
{
    // Must exist before the build so that it receives the report made there.
    test::ShaderReportRecorder reports;
    NSBPackingDef packing;
    packing.AddPackingEntry(0, 0, Decl::SHADERPARAM_POSITION, 6, 0, kUsagePosition, 0);  // Short1
    // One unsupported type gives up the whole description instead of leaving out the entry.
    EXPECT_EQ(packing.BuildD3D10VertexDescription(), nullptr);
    EXPECT_EQ(reports.GetReports().size(), 1u);
}

} // namespace
