/*
 * Saves and loads object graphs in memory and runs one fuzz input through both. An input that
 * loads is saved at once, then its tops and their clones are used, and the first save is loaded
 * and saved again for comparison. Smart pointers hold the graphs, and they must be gone before the
 * live objects are counted.
 */
#include "fuzz/engine/support/NifGraphs.h"

#include "fuzz/engine/support/EngineFuzzEnvironment.h"

#include "engine/main/object/NiCloneContext.h"
#include "engine/main/object/NifStream.h"

namespace engine_fuzz {

fuzz::Bytes SaveGraph(const std::vector<NiObjectPtr>& tops, const char* what)
{
    NifStream out;
    for (const NiObjectPtr& top : tops) {
        out.InsertTopObject(top);
    }
    char* bytes = nullptr;
    uint32_t size = 0;
    if (!out.SaveBuffer(bytes, size)) {
        fuzz::Fail("%s does not save", what);
    }
    fuzz::Bytes saved(reinterpret_cast<uint8_t*>(bytes), reinterpret_cast<uint8_t*>(bytes) + size);
    // SaveBuffer leaves the block to the caller; its bytes have been copied, so it is freed here.
    NiMemFree(bytes);
    return saved;
}

bool LoadGraph(const fuzz::Bytes& bytes, std::vector<NiObjectPtr>& tops)
{
    NifStream in;
    if (!in.LoadBuffer(bytes.data(), static_cast<uint32_t>(bytes.size()))) {
        fuzz::Note("refused: %s", in.GetLastErrorText());
        return false;
    }
    // Tops are appended, so the caller's vector should start empty; a refused file leaves it
    // untouched.
    for (uint32_t i = 0; i < in.GetTopObjectCount(); ++i) {
        tops.emplace_back(in.GetTopObjectAt(i));
    }
    return true;
}

bool RunGraph(const fuzz::Bytes& input, const std::function<void(NiObject*)>& use)
{
    const uint32_t before = LiveObjects();
    bool taken = false;
    {
        // This scope releases the tops, clones and reloaded graph before CheckNothingLeft runs;
        // held any longer, they would count as leaks.
        std::vector<NiObjectPtr> tops;
        taken = LoadGraph(input, tops);
        if (taken) {
            // Saved before it is used: using a graph may change it (particles move, say).
            const fuzz::Bytes saved = SaveGraph(tops, "a loaded graph");
            fuzz::KeepForInspection("saved", saved);
            for (const NiObjectPtr& top : tops) {
                // A top may be null; it is still part of the save but has nothing to clone or use.
                if (!top) {
                    continue;
                }
                NiCloneContext context;
                NiObjectPtr copy = top->CloneWith(context);
                (void)top->IsEqualTo(copy);
                use(top);
                use(copy);
            }
            std::vector<NiObjectPtr> reloaded;
            if (!LoadGraph(saved, reloaded)) {
                fuzz::Fail("a loaded graph saves into a file that does not load");
            }
            const fuzz::Bytes again = SaveGraph(reloaded, "a reloaded graph");
            // Only the lengths are compared, so saves of equal size with different bytes pass.
            if (again.size() != saved.size()) {
                fuzz::KeepForInspection("saved-again", again);
                fuzz::Fail("a loaded graph saved, loaded and saved again takes %zu bytes instead of %zu", again.size(),
                           saved.size());
            }
        }
    }
    CheckNothingLeft(before);
    return taken;
}

} // namespace engine_fuzz
