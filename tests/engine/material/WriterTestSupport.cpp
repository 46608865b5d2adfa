/*
 * Runs a program writer against a recording cache and registry. SetUp installs both, the Add
 * helpers put nodes into the current writer, and Generate returns the text that reached the cache.
 * Registry reports collect in a static list, which SetUp empties for each test.
 */
#include "WriterTestSupport.h"

namespace test {

std::vector<std::string> ProgramWriterTest::s_kReports;

const std::string kSeparator = "//" + std::string(75, '-') + "\n";

namespace {

// The callback is a plain function without a fixture pointer, hence the static list.
int RecordReport(const char* text, uint32_t code, uint32_t extraCode)
{
    ProgramWriterTest::s_kReports.push_back(std::string(text) + "|" + std::to_string(code) + "|" +
                                            std::to_string(extraCode));
    return 0;
}

} // namespace

void ProgramWriterTest::SetUp()
{
    m_spRegistry = new TestShaderRegistry();
    ASSERT_EQ(NiShaderRegistry::GetInstance(), m_spRegistry.Get());
    NiShaderRegistry::SetErrorCallback(&RecordReport);
    s_kReports.clear();
    UseCache(new TestProgramCache("vs_2_0", {"vs_2_0", "vs_1_1"}));
}

void ProgramWriterTest::TearDown()
{
    // Releases in the reverse order of SetUp: the writer before its cache, and the registry last.
    m_kUniforms.Clear();
    m_spWriter = nullptr;
    m_spCache = nullptr;
    m_spRegistry = nullptr;
}

void ProgramWriterTest::UseCache(TestProgramCache* cache)
{
    m_spCache = cache;
    // The new writer starts without the nodes added to the previous one, so switch caches before
    // adding any.
    m_spWriter = new NiMaterialProgramWriter(cache);
}

NiMaterialResourceProducerNode* ProgramWriterTest::AddProducer(const char* name, const char* interfaceType)
{
    auto* node = new NiMaterialResourceProducerNode(name, interfaceType);
    m_spWriter->AddNode(node);
    return node;
}

NiMaterialResourceConsumerNode* ProgramWriterTest::AddConsumer(const char* name, const char* interfaceType)
{
    auto* node = new NiMaterialResourceConsumerNode(name, interfaceType);
    m_spWriter->AddNode(node);
    return node;
}

NiMaterialFragmentNode* ProgramWriterTest::AddFragment(NiMaterialFragmentNode* fragment)
{
    m_spWriter->AddNode(fragment);
    return fragment;
}

std::string ProgramWriterTest::Generate(const char* programName)
{
    const size_t before = m_spCache->m_kRequests.size();
    NiGPUProgramPtr program = m_spWriter->Generate(programName, m_kUniforms);
    EXPECT_TRUE(program) << (s_kReports.empty() ? std::string("no report") : s_kReports.back());
    // An unchanged request count means the cache was not asked to generate, so an older text is
    // not returned by mistake.
    if (m_spCache->m_kRequests.size() == before) {
        return "";
    }
    return m_spCache->m_kRequests.back().text;
}

size_t CountOf(const std::string& text, const std::string& part)
{
    size_t count = 0;
    // Matches do not overlap: "aa" occurs once in "aaa". The part must not be empty, or the search
    // would never advance.
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) {
        ++count;
    }
    return count;
}

} // namespace test
