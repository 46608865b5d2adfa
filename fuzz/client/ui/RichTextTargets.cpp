// The UI library's fuzz executable: the rich-text markup, and the font files every text is drawn with.
//
// markup reads the input as a text for the markup parses, the way the windows lay out server, table
// and chat texts: the first byte chooses the parse (AddStringList or AddStringListTag), the pre-passes
// (player names, quest codes) and a colour override, the second the width in pixels, the third the quest
// progress the codes read; the rest is the UTF-16 text. The lines are then measured, drawn on the test
// renderer and freed, twice over: both parses must give the same lines, every tag must be back in the
// parser's pool (never more than one colour and one bold tag open), and the second round must leave
// no engine object behind.
//
// font writes the input as a TrueType file and makes a font of it as the engine makes its two fonts
// (eleven sizes, each measured on the probe characters); a font that is made is then the first font,
// and a text of Latin, Hangul and characters the face lacks is measured, laid out and drawn at every
// size the UI uses, then freed. Seeds: the test support's two faces, written by its own font writer.
#include "fuzz/engine/support/EngineFuzzEnvironment.h"
#include "fuzz/support/FuzzDriver.h"

#include "client/shell/ShellGlobals.h"
#include "client/ui/CFont.h"
#include "client/ui/InterfaceResources.h"
#include "client/ui/cSprite.h"
#include "client/ui/cString.h"
#include "client/ui/cStringList.h"
#include "client/ui/cStringParser.h"
#include "engine/animation/NiAnimationLibrary.h"
#include "engine/dx9/NiDX9RendererLibrary.h"
#include "engine/main/image/NiStandardImageLoader.h"
#include "engine/main/render/NiSingleShaderMaterialLibrary.h"
#include "engine/material/NiSingleShaderMaterial.h"
#include "support/TempDir.h"
#include "support/TestFont.h"
#include "support/TrueTypeFontWriter.h"
#include "support/client/FakeUiHost.h"
#include "support/client/FakeRichTextHost.h"
#include "support/engine/TestRenderer.h"

#include <memory>
#include <string>
#include <vector>

namespace {

using Bytes = fuzz::Bytes;

// Bits of the input's first byte.
constexpr uint8_t kTagParse = 1;     // AddStringListTag, else AddStringList
constexpr uint8_t kNames = 2;        // the player-name pre-pass first
constexpr uint8_t kQuestCodes = 4;   // the quest-code pre-pass first
constexpr uint8_t kOverride = 8;     // a colour override for every colour tag
constexpr size_t kHeaderBytes = 3;   // parse bits, width, quest progress
constexpr int kExpandedSize = 4096;  // characters the pre-passes may write
constexpr size_t kTagPoolFirstBlock = 8;

// What the parses run against: the engine as the UI starts it, a 1024 x 768 screen on the test
// renderer, the test face as the first and second font, and the names the name codes stand for.
struct UiWorld {
    std::unique_ptr<test::TempDir> folder;
    NiPointer<test::TestRenderer> renderer;
    std::unique_ptr<CFont> font;
    std::unique_ptr<test::FakeUiHost> host;
    std::unique_ptr<test::FakeRichTextHost> names;
    std::string savedInterfacePath;
};

UiWorld* g_world = nullptr;

void SetUpWorld()
{
    engine_fuzz::StartEngine({NiDX9RendererLibraryInstall, NiAnimationLibraryInstall});
    NiImageLoader::SetInstance(new NiStandardImageLoader());
    NiSingleShaderMaterialLibrary::SetSingleShaderMaterialFactory(&NiSingleShaderMaterial::Create,
                                                                  &NiSingleShaderMaterial::CreateFromShader);
    g_world = new UiWorld();
    g_world->folder = std::make_unique<test::TempDir>();
    g_nScreenWidth = 1024;
    g_nScreenHeight = 768;
    g_world->renderer = new test::TestRenderer();
    g_world->savedInterfacePath = GetInterfacePath();
    if (!SetInterfacePath(g_world->folder->Narrow().c_str())) {
        fuzz::Fail("the interface folder cannot be set");
    }
    cSprite::CreateSharedProperties();
    if (!CFont::InitLibrary()) {
        fuzz::Fail("the font library does not start");
    }
    const test::TestFont& face = test::TestFont::Gothic();
    const std::string path = g_world->folder->WriteFile(face.FileName(), face.Bytes()).string();
    g_world->font = std::make_unique<CFont>();
    if (!g_world->font->Create(path.c_str())) {
        fuzz::Fail("the test face does not load");
    }
    g_world->host = std::make_unique<test::FakeUiHost>();
    g_world->host->pFirstFont = g_world->font.get();
    g_world->host->pSecondFont = g_world->font.get();
    g_world->names = std::make_unique<test::FakeRichTextHost>();
    g_world->names->bHasTamer = true;
    g_world->names->kTamerName = L"Tamer";
    g_world->names->bHasPartner = true;
    g_world->names->kPartnerName = L"가나다";
    cString::CreateElementPools();
    cStringParser::Create();
}

void TearDownWorld()
{
    cStringParser::Destroy();
    cString::DestroyElementPools();
    g_world->names.reset();
    g_world->host.reset();
    g_world->font->Delete();
    g_world->font.reset();
    CFont::ReleaseLibrary();
    cSprite::DeleteSharedProperties();
    g_world->renderer = nullptr;
    SetInterfacePath(g_world->savedInterfacePath.c_str());
    g_world->folder.reset();
    delete g_world;
    g_world = nullptr;
    NiSingleShaderMaterialLibrary::SetSingleShaderMaterialFactory(nullptr, nullptr);
    NiImageLoader::SetInstance(nullptr);
    engine_fuzz::StopEngine();
}

// --- inputs ---

Bytes MakeInput(uint8_t bits, uint8_t width, uint8_t progress, const std::wstring& text)
{
    Bytes input = {bits, width, progress};
    for (wchar_t ch : text) {
        input.push_back(static_cast<uint8_t>(ch));
        input.push_back(static_cast<uint8_t>(static_cast<uint16_t>(ch) >> 8));
    }
    return input;
}

std::vector<Bytes> MarkupSeeds()
{
    const std::wstring tagged = L"@<tc:900>red@</tc> plain @<tb:2>bold @<tc:090>green@</tc>@</tb> end";
    const std::wstring lines = L"first line\nsecond\\nthird\n\n@<tc:009>blue over\na break@</tc>";
    const std::wstring korean = L"가나다 라마바 불 @<tb:5>가나@</tb> @<tc:999>다라마바불가나다라마바불@</tc>";
    const std::wstring names = L"#<my_tname> and #<my_dname>: @<tc:990>#<my_tname>@</tc> #<my_";
    const std::wstring quest = L"%cc1/%mc1 %cc2/%mc2 %tcc/%tmc %qs1done%qe %cc9 %";
    const std::wstring broken = L"@<tc:9@<tc:@<tb:@</t@</tc>@</tb>@<tb:9>@<tc:123>@<tc:456>@<tb:1>x@";
    return {
        MakeInput(0, 120, 0, tagged),
        MakeInput(kTagParse, 80, 0, tagged),
        MakeInput(0, 60, 0, lines),
        MakeInput(kTagParse, 40, 0, lines),
        MakeInput(kOverride, 100, 0, korean),
        MakeInput(kNames, 90, 0, names),
        MakeInput(kNames | kTagParse, 5, 0, names),
        MakeInput(kQuestCodes, 70, 0x1B, quest),
        MakeInput(kQuestCodes | kTagParse, 200, 0xE4, quest),
        MakeInput(0, 1, 0, broken),
        MakeInput(kTagParse | kOverride, 255, 0, broken),
        MakeInput(0, 0, 0, L" leading  spaces wrap   here "),
    };
}

// The quest progress the codes read: up to three conditions from the third byte, two bits each for the
// current and the required counts.
std::vector<cStringParser::sCONDITION> Conditions(uint8_t progress)
{
    std::vector<cStringParser::sCONDITION> conditions;
    for (int i = 0; i < (progress & 3); ++i) {
        const int bits = progress >> (2 + 2 * i);
        conditions.push_back({bits & 1, (bits >> 1) & 1});
    }
    return conditions;
}

// --- one round: parse, use, free ---

struct Round {
    std::vector<std::vector<std::wstring>> lines;  // the text elements of each line
};

Round ParseAndUse(uint8_t bits, int width, const wchar_t* text)
{
    cStringList list;
    cText::sTEXTINFO info;
    info.Init(g_world->font.get(), 12, 0.98f, 0.98f, 0.98f);
    if (bits & kOverride) {
        g_pStringParser->SetColorOverride(0.5f, 0.25f, 1.0f);
    }
    if (bits & kTagParse) {
        g_pStringParser->AddStringListTag(&list, width, text, &info);
    } else {
        g_pStringParser->AddStringList(&list, width, text, &info);
    }
    g_pStringParser->ClearColorOverride();

    if (g_pStringParser->GetOpenTagCount() != 0) {
        fuzz::Fail("%zu tags are still open after the parse", g_pStringParser->GetOpenTagCount());
    }
    const cBlockPool<cStringParser::sTAG>& pool = g_pStringParser->GetTagPool();
    if (pool.GetFreeCount() != pool.GetCapacity()) {
        fuzz::Fail("%zu tags were not given back to the pool", pool.GetCapacity() - pool.GetFreeCount());
    }
    if (pool.GetCapacity() > kTagPoolFirstBlock) {
        fuzz::Fail("the tag pool grew to %zu records: more tags were open at once than the markup allows",
                   pool.GetCapacity());
    }

    Round round;
    for (const cString* line : list.GetList()) {
        round.lines.emplace_back();
        for (const cString::sELEMENT* element : line->GetElements()) {
            if (element->GetType() != cString::TEXT) {
                continue;
            }
            const auto* piece = static_cast<const cString::sTEXT*>(element);
            const std::wstring& segment = piece->m_kText.GetInfo().szText;
            if (segment.size() > static_cast<size_t>(cStringParser::SEGMENT_LIMIT)) {
                fuzz::Fail("a text element holds %zu characters, more than a segment may", segment.size());
            }
            round.lines.back().push_back(segment);
        }
    }
    list.CalMaxSize(2);
    list.Render(0, 0);
    list.Delete(true);
    return round;
}

bool RunMarkup(const Bytes& input)
{
    if (input.size() < kHeaderBytes) {
        return false;
    }
    const uint8_t bits = input[0];
    const int width = input[1] * 2;
    std::wstring text;
    for (size_t i = kHeaderBytes; i + 1 < input.size(); i += 2) {
        text.push_back(static_cast<wchar_t>(input[i] | (input[i + 1] << 8)));
    }

    // The pre-passes write into fixed buffers, as the windows do.
    std::vector<wchar_t> named(kExpandedSize, L'\0');
    std::vector<wchar_t> coded(kExpandedSize, L'\0');
    const wchar_t* source = text.c_str();
    if (bits & kNames) {
        cStringParser::ExpandNames(named.data(), kExpandedSize, source);
        source = named.data();
    }
    if (bits & kQuestCodes) {
        cStringParser::ExpandQuestCodes(coded.data(), kExpandedSize, source, Conditions(input[2]));
        source = coded.data();
    }

    // The first round may fill caches (glyphs); the second must end where it began.
    const Round first = ParseAndUse(bits, width, source);
    const uint32_t live = engine_fuzz::LiveObjects();
    const Round second = ParseAndUse(bits, width, source);
    engine_fuzz::CheckNothingLeft(live);
    if (first.lines != second.lines) {
        fuzz::Fail("parsing the same text twice gave different lines (%zu, then %zu)", first.lines.size(),
                   second.lines.size());
    }
    return true;
}

// --- font ---

std::vector<Bytes> FontSeeds()
{
    const std::string& gothic = test::TestFont::Gothic().Bytes();
    const std::string& latin = test::TestFont::Latin().Bytes();
    return {Bytes(gothic.begin(), gothic.end()), Bytes(latin.begin(), latin.end())};
}

// Faces the writer makes out of all proportion, where the made texts once grew without bound: a probe
// glyph reaching thirty ems below the baseline, and a glyph advancing sixty ems.
std::vector<Bytes> FontRegressions()
{
    using Writer = test::TrueTypeFontWriter;
    std::vector<Bytes> regressions;
    for (const bool deep : {true, false}) {
        Writer writer({"Broken", "Regular", 1024, 896, -256});
        writer.Glyph(U'A', deep ? 512 : 60 * 1024, {Writer::Box(32, 0, 480, 704)});
        writer.Glyph(U'b', 512, {Writer::Box(32, 0, 480, 896)});
        writer.Glyph(U'g', 512, {Writer::Box(32, deep ? -30 * 1024 : -256, 480, 512)});
        const std::string bytes = writer.Bytes();
        regressions.emplace_back(bytes.begin(), bytes.end());
    }
    return regressions;
}

bool RunFont(const Bytes& input)
{
    const std::string path =
        g_world->folder->WriteFile("input.ttf", input.data(), input.size()).string();
    const uint32_t live = engine_fuzz::LiveObjects();
    bool created = false;
    {
        CFont font;
        created = font.Create(path.c_str());
        if (created) {
            g_world->host->pFirstFont = &font;
            for (int index = 0; index < CFont::FONT_COUNT; ++index) {
                const int size = CFont::GetFontSize(index);
                if (font.GetLineHeight(size) <= 0 && font.GetBaseline(size) < 0) {
                    fuzz::Fail("size %d has line height %d and baseline %d", size, font.GetLineHeight(size),
                               font.GetBaseline(size));
                }
                cText::sTEXTINFO info;
                info.Init(&font, size, 0.9f, 0.8f, 0.7f);
                info.SetText(L"Ab g!\u00e9가불\U0001F600 \x7f");
                (void)info.GetTextWidth();
                (void)info.GetLineHeight();
                cText text;
                text.Init(nullptr, 0, 0, info, false);
                text.SetText(L"가나다 Abg! 불 wraps here", 40);
                text.Render();
                text.SetText(L"one line");
                text.Render();
                text.Delete();
            }
            g_world->host->pFirstFont = g_world->font.get();
        }
        font.Delete();
    }
    engine_fuzz::CheckNothingLeft(live);
    return created;
}

} // namespace

int main(int argc, char** argv)
{
    fuzz::Target markup;
    markup.name = "markup";
    markup.what = "rich-text markup: pre-passes, a markup parse at a width, the lines drawn and freed";
    markup.makeSeeds = MarkupSeeds;
    markup.run = RunMarkup;
    markup.setUp = SetUpWorld;
    markup.tearDown = TearDownWorld;
    fuzz::Target font;
    font.name = "font";
    font.what = "TrueType font files: made into the UI's eleven sizes, texts measured, laid out, drawn and freed";
    font.makeSeeds = FontSeeds;
    font.makeRegressions = FontRegressions;
    font.run = RunFont;
    font.setUp = SetUpWorld;
    font.tearDown = TearDownWorld;
    return fuzz::RunFuzzTargets(argc, argv, {markup, font});
}
