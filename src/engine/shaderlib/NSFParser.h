#pragma once
// The shader-description (".NSF") compiler's front: reads one text file, parses it (NSFParseContext,
// NSFGrammar.y) and keeps the binary shaders its NSFSHADER blocks describe in the parsed shader list
// (one per block, in file order), for the compile driver (NSBShaderLoader) to write.
//
// Messages: invalid-input reports (ReportInvalid) go to standard output and to
// NiShaderRegistry::ReportError with codes (1, 0) and make the file fail; a syntax error is one such
// report, after which the rest of the file is skipped. A failed file also writes "*FAILURE! %d errors
// found." to standard output and reports "* PARSE ERROR: <file>\n    FAILED - %d errors found\n" (1, 0).
// Not re-entrant: one file at a time, on one thread.

class NSBShader;

class NSFParser {
public:
    // Parses the file: 0 when it parsed without invalid-input reports, else their number; -1 for a
    // null path or a file that cannot be read (nothing reported). The list is emptied first (except
    // for a null path) and holds the file's shaders afterwards, also those of a failed file.
    static int ParseFile(const char* path);

    // Counts one invalid-input report of the current parse and writes
    // "* ERROR: Invalid identifier '<last token>' at line <n> (<text>)" to standard output and, with the
    // file name ("*** Unknown File ***" outside a parse) in front, to the registry.
    static void ReportInvalid(const char* text);

    // --- the parsed shader list ---
    static unsigned int GetShaderCount();
    static NSBShader* GetShader(unsigned int index);  // null beyond the count
    static NSBShader* AddShader();                    // appends a new, empty shader
    static void ReleaseShaders();                     // empties the list, releasing every shader
};
