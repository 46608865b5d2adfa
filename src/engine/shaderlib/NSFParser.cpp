/*
 * Runs one description file through the parser and keeps the resulting shaders in a process-wide
 * list. ParseFile empties the list, reads the file into memory and hands it to an NSFParseContext,
 * whose error count becomes the result. ReportInvalid reaches the running parse through
 * NSFParseContext::GetCurrent, which is how its reports enter that count. The list holds counted
 * pointers, while the accessors hand out plain ones that last only as long as the list or another
 * holder keeps the shader.
 */
#include "engine/shaderlib/NSFParser.h"

#include "engine/main/render/NiShaderRegistry.h"
#include "engine/shaderlib/NSBShader.h"
#include "engine/shaderlib/NSFParseContext.h"

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

// Never destroyed: the shaders it may still hold at exit would be released after the engine has
// shut down. The compile driver empties it after each run.
std::vector<NSBShaderPtr>& ParsedShaders()
{
    static auto* shaders = new std::vector<NSBShaderPtr>;
    return *shaders;
}

// The whole file, read in binary mode; false when it cannot be opened or read.
bool ReadWholeFile(const char* path, std::string& contents)
{
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path, "rb"), &std::fclose);
    if (!file || std::fseek(file.get(), 0, SEEK_END) != 0) {
        return false;
    }
    const long length = std::ftell(file.get());
    if (length < 0 || std::fseek(file.get(), 0, SEEK_SET) != 0) {
        return false;
    }
    // An empty file succeeds: the length is 0, fread returns 0 and the two sizes match, so the
    // parser gets an empty text.
    contents.resize(static_cast<size_t>(length));
    return std::fread(contents.data(), 1, contents.size(), file.get()) == contents.size();
}

} // namespace

int NSFParser::ParseFile(const char* path)
{
    if (!path) {
        return -1;
    }
    ReleaseShaders();
    std::string contents;
    if (!ReadWholeFile(path, contents)) {
        return -1;
    }
    NSFParseContext context(path);
    const int errors = context.Parse(contents.data(), contents.size());
    if (errors > 0) {
        std::printf("*FAILURE! %d errors found.\n", errors);
        NiShaderRegistry::ReportError(1, 0, "* PARSE ERROR: %s\n    FAILED - %d errors found\n", path, errors);
    }
    return errors;
}

void NSFParser::ReportInvalid(const char* text)
{
    NSFParseContext* context = NSFParseContext::GetCurrent();
    const char* token = context ? context->GetLastText() : "";
    const int line = context ? context->GetLine() : 0;
    const char* file = context ? context->GetFileName() : "*** Unknown File ***";
    if (!text) {
        // Passing null for %s is undefined in printf.
        text = "";
    }
    if (context) {
        context->CountError();
    }
    std::printf("* ERROR: Invalid identifier '%s' at line %d (%s)\n", token, line, text);
    NiShaderRegistry::ReportError(1, 0, "* ERROR: %s\nInvalid identifier '%s' at line %d (%s)\n", file, token, line,
                                  text);
}

unsigned int NSFParser::GetShaderCount()
{
    return static_cast<unsigned int>(ParsedShaders().size());
}

NSBShader* NSFParser::GetShader(unsigned int index)
{
    const std::vector<NSBShaderPtr>& shaders = ParsedShaders();
    // The caller gets a borrowed pointer; the next ParseFile with a non-null path or
    // ReleaseShaders drops the list's reference.
    return index < shaders.size() ? shaders[index] : nullptr;
}

NSBShader* NSFParser::AddShader()
{
    // The list takes the first reference, so the returned pointer must not be deleted by the
    // caller.
    ParsedShaders().emplace_back(new NSBShader);
    return ParsedShaders().back();
}

void NSFParser::ReleaseShaders()
{
    ParsedShaders().clear();
}
