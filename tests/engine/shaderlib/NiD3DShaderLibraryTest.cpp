// The Direct3D 9 shader-library base: releasing a shader by its name and implementation, the
// counted library description, the renderer slot and the layer's folder texts.
#include "engine/shaderlib/NiD3DShaderLibrary.h"

#include "engine/main/render/NiShader.h"
#include "engine/main/render/NiShaderLibraryDescription.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

// A shader with nothing but the two values a release is keyed on, set at construction.
class NamedShader : public NiShader {
public:
    NamedShader(const char* name, uint32_t implementation)
    {
        SetName(name);
        SetImplementation(implementation);
    }
};

// Records every release by name.
class RecordingLibrary : public NiD3DShaderLibrary {
public:
    RecordingLibrary() : NiD3DShaderLibrary("Recording") {}
    // Returns true where the base class returns false, so a true result from ReleaseShader shows
    // that the call came through this override.
    bool ReleaseShaderByName(const char* name, uint32_t implementation) override
    {
        // Building a std::string from a null pointer is undefined, so a null name is recorded as a
        // readable text instead.
        m_kReleases.emplace_back(name ? name : "(null)", implementation);
        return true;
    }
    std::vector<std::pair<std::string, uint32_t>> m_kReleases;
};

} // namespace

TEST(NiD3DShaderLibrary, ReleaseShaderForwardsTheShadersNameAndImplementation)
{
    NiPointer<RecordingLibrary> library = new RecordingLibrary();
    NiShaderPtr shader = new NamedShader("Water", 3);
    EXPECT_TRUE(library->ReleaseShader(shader));
    // Null is refused before any name is read, which is why the list below still holds a single
    // entry.
    EXPECT_FALSE(library->ReleaseShader(nullptr));
    ASSERT_EQ(library->m_kReleases.size(), 1u) << "null reaches nothing";
    EXPECT_EQ(library->m_kReleases[0], std::make_pair(std::string("Water"), 3u));

    // A plain pointer to the same object; `library` remains the owner. The call has to reach the
    // recording override by virtual dispatch.
    NiShaderLibrary* asBase = library;
    EXPECT_TRUE(asBase->ReleaseShader(shader)) << "through the base's slot";
    EXPECT_EQ(library->m_kReleases.size(), 2u);

    // The base itself has no shaders to release or hand out.
    NiD3DShaderLibraryPtr base = new NiD3DShaderLibrary("Base");
    EXPECT_STREQ(base->GetName(), "Base");
    // ReleaseShader passes on what ReleaseShaderByName returns, and for the base class that is
    // false even with a valid shader.
    EXPECT_FALSE(base->ReleaseShader(shader));
    EXPECT_FALSE(base->ReleaseShaderByName("Water", 3));
    EXPECT_EQ(base->GetShader(nullptr, "Water", 3), nullptr);
}

TEST(NiD3DShaderLibrary, TheDescriptionIsCountedAndReleasedWhenReplacedOrDestroyed)
{
    NiD3DShaderLibraryPtr library = new NiD3DShaderLibrary("Described");
    EXPECT_EQ(library->GetLibraryDescription(), nullptr);

    NiShaderLibraryDescriptionPtr first = new NiShaderLibraryDescription();
    NiShaderLibraryDescriptionPtr second = new NiShaderLibraryDescription();
    library->SetLibraryDescription(first);
    EXPECT_EQ(library->GetLibraryDescription(), first.Get());
    // Two references: the local `first` and the library's own.
    EXPECT_EQ(first->GetRefCount(), 2u);
    // Setting the same description again must neither add a third reference nor drop the one the
    // library holds.
    library->SetLibraryDescription(first);
    EXPECT_EQ(first->GetRefCount(), 2u) << "the same description: no change";

    library->SetLibraryDescription(second);
    EXPECT_EQ(first->GetRefCount(), 1u) << "the old one released";
    EXPECT_EQ(second->GetRefCount(), 2u);

    // A description only the library holds goes with the library.
    library->SetLibraryDescription(new NiShaderLibraryDescription());
    // Back to the local reference alone. The library is now the sole holder of the unnamed
    // description passed in above.
    EXPECT_EQ(second->GetRefCount(), 1u);
    // Taken after the last replacement, so the only objects that can go between here and the check
    // are the library and the description it alone holds. `first` and `second` are still held
    // locally and do not affect the difference.
    const uint32_t living = NiRefObject::GetTotalObjectCount();
    library = nullptr;
    EXPECT_EQ(NiRefObject::GetTotalObjectCount(), living - 2) << "the library and its last description";
}

TEST(NiD3DShaderLibrary, SetRendererStoresTheRendererThroughTheBaseSlot)
{
    NiD3DShaderLibraryPtr library = new NiD3DShaderLibrary("Bound");
    EXPECT_EQ(library->GetRenderer(), nullptr);
    // Supplies a distinct address to compare against.
    int standIn = 0;  // only stored, never used as a renderer
    auto* renderer = reinterpret_cast<NiRenderer*>(&standIn);
    NiShaderLibrary* asBase = library;
    asBase->SetRenderer(renderer);
    EXPECT_EQ(library->GetRenderer(), renderer);
    // Null is accepted and clears the slot, so the library does not keep the address of a local
    // that goes out of scope before it does.
    asBase->SetRenderer(nullptr);
    EXPECT_EQ(library->GetRenderer(), nullptr);
}

TEST(NiD3DShaderLibrary, FolderTextsAreCopiesAndNullOrEmptyClearsThem)
{
    // A writable array, so that the text can be changed after the call. Had the library kept the
    // pointer, it would read "Xata/Shaders".
    char folder[] = "Data/Shaders";
    NiD3DShaderLibrary::SetShaderFolder(folder);
    folder[0] = 'X';
    EXPECT_STREQ(NiD3DShaderLibrary::GetShaderFolder(), "Data/Shaders") << "a copy";
    // Passes the setter its own stored text. A setter that freed the old copy before making the
    // new one would read freed memory here.
    NiD3DShaderLibrary::SetShaderFolder(NiD3DShaderLibrary::GetShaderFolder());
    EXPECT_STREQ(NiD3DShaderLibrary::GetShaderFolder(), "Data/Shaders") << "its own text kept";
    // The folders are static and shared by the whole process, so this also relies on no earlier
    // test having left a program folder set.
    EXPECT_EQ(NiD3DShaderLibrary::GetProgramFolder(), nullptr) << "the two are apart";

    NiD3DShaderLibrary::SetProgramFolder("Data/Shaders/Common");
    EXPECT_STREQ(NiD3DShaderLibrary::GetProgramFolder(), "Data/Shaders/Common");
    // An empty text counts as no folder: the getter returns null afterwards, not "".
    NiD3DShaderLibrary::SetProgramFolder("");
    EXPECT_EQ(NiD3DShaderLibrary::GetProgramFolder(), nullptr);

    // What the libraries' shutdowns do.
    NiD3DShaderLibrary::SetShaderFolder(nullptr);
    // Already cleared by the empty text above, so this also covers clearing twice. Both folders
    // end as null and nothing carries over into later tests.
    NiD3DShaderLibrary::SetProgramFolder(nullptr);
    EXPECT_EQ(NiD3DShaderLibrary::GetShaderFolder(), nullptr);
    EXPECT_EQ(NiD3DShaderLibrary::GetProgramFolder(), nullptr);
}
