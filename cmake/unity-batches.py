#!/usr/bin/env python3
"""Groups a target's sources into unity batches that compile as they do one by one.

    unity-batches.py --root DIR --size N REQUESTS RESULT

REQUESTS has a line per target: its name, the folder for its batches and its sources, tab-separated.
For each target this writes <folder>/<name>_<i>.cpp for each batch of two or more sources (a file is
rewritten only when its text changes), and RESULT, a CMake file that sets orv_unity_<name>_alone (the
sources that stay on their own), orv_unity_<name>_batches (the batch files) and orv_unity_<name>_firsts
(the first source of each). A batch is a run of neighbouring sources and includes each by its path below
the root.

In a batch the sources share one translation unit, so what one declares at file scope is seen by the
sources after it. Two sources go into the same batch only when that cannot change either of them:
  - neither mentions a name the other declares at file scope with internal linkage (an unnamed
    namespace's names, static functions and variables, namespace-scope const and constexpr variables,
    inline functions and the classes a .cpp defines), nor a macro the other defines or removes;
  - the same holds for the headers beside a source that it includes (and the other does not);
  - sources with file-scope using-directives share a batch only with sources that have the same ones.
The scan reads declarations the way this tree writes them (at the start of a line); a clash it misses
shows as a redefinition when the batch compiles, and the source is then kept out of batches
(SKIP_UNITY_BUILD_INCLUSION, with the reason, in its folder's CMakeLists.txt).
"""
import argparse
import os
import re
import sys

IDENT = re.compile(r'[A-Za-z_]\w*')
# A declaration at the start of a line: the name before "(", "=", "[", ";", "{" or ":" ends it.
DECLARED = re.compile(r'^(?:template\s*<.*>\s*)?(?:\[\[[^\]]*\]\]\s*)?'
                      r'(?:(?:struct|class|union|enum(?:\s+(?:class|struct))?)\s+(?:\[\[[^\]]*\]\]\s*)?(\w+)|'
                      r'using\s+(\w+)\s*=|'
                      r'(?:[\w:<>,\s\*&]*?[\s\*&])?(\w+)\s*(?:\(|=|\[|;|\{|:(?!:)))')
INTERNAL_START = re.compile(r'^(static|const|constexpr|inline|consteval|constinit)\b')
TYPE_START = re.compile(r'^(struct|class|union|enum)\b[^;]*$')
KEYWORDS = {'operator', 'return', 'if', 'else', 'for', 'while', 'switch', 'case', 'default', 'do', 'sizeof',
            'static_assert', 'decltype', 'alignas', 'noexcept', 'const', 'constexpr', 'static', 'inline',
            'typename', 'template', 'namespace', 'using', 'struct', 'class', 'enum', 'union', 'public',
            'private', 'protected', 'virtual', 'override', 'final', 'void', 'int', 'unsigned', 'char',
            'bool', 'float', 'double', 'long', 'short', 'auto', 'extern'}


LEXEMES = re.compile(r'//[^\n]*|/\*.*?\*/|R"([^(\s]*)\(.*?\)\1"|"(?:\\.|[^"\\\n])*"|\'(?:\\.|[^\'\\\n])*\'', re.S)


def strip_comments_and_literals(text):
    """Comments and literals out, line breaks kept: the scan reads code only."""
    def blank(m):
        lexeme = m.group(0)
        if lexeme.startswith('/'):
            return '\n' * lexeme.count('\n') if lexeme.startswith('/*') else ''
        return '""' + '\n' * lexeme.count('\n')
    return LEXEMES.sub(blank, text)


UNSCOPED_ENUM = re.compile(r'enum(?!\s+(?:class|struct)\b)\b[^;]*$')
LOCAL_INCLUDE = re.compile(r'^[ \t]*#[ \t]*include[ \t]*"([^"]+)"', re.M)
scanned_headers = {}


def local_headers(path, found=None):
    """The headers a file includes by a path relative to its own folder, and theirs: each one's scan."""
    found = {} if found is None else found
    with open(path, encoding='utf-8', errors='replace') as f:
        names = LOCAL_INCLUDE.findall(f.read())
    for name in names:
        header = os.path.normpath(os.path.join(os.path.dirname(path), name))
        if header in found or not os.path.isfile(header):
            continue
        if header not in scanned_headers:
            scanned_headers[header] = Scan(header)
        found[header] = scanned_headers[header]
        local_headers(header, found)
    return found


class Scan:
    """What one file declares at file scope and what it mentions."""

    def __init__(self, path):
        self.path = path
        self.declared = set()   # file-scope names with internal linkage
        self.macros = set()     # macros the file leaves defined, or removes, for the code after it
        self.usings = set()     # file-scope using-directives
        self.tokens = set()     # every identifier the file mentions
        self.scan()

    def scan(self):
        with open(self.path, encoding='utf-8', errors='replace') as f:
            text = strip_comments_and_literals(f.read())
        self.tokens = set(IDENT.findall(text))
        undefined = set()   # macros the file removes: its own when done with them, or the system headers'
        stack = []  # open braces: 'anon', 'ns' (named namespace or extern "C"), 'enum' or 'other'
        enum_pending = False
        for line in text.split('\n'):
            stripped = line.strip()
            if stripped.startswith('#'):
                m = re.match(r'#\s*define\s+(\w+)', stripped)
                if m:
                    self.macros.add(m.group(1))
                    undefined.discard(m.group(1))
                m = re.match(r'#\s*undef\s+(\w+)', stripped)
                if m:
                    undefined.add(m.group(1))
                continue
            at_file_scope = all(kind != 'other' for kind in stack)
            if at_file_scope and stripped and line[0] not in ' \t}':
                self.declaration(stripped, 'anon' in stack)
                if UNSCOPED_ENUM.match(stripped):
                    enum_pending = True
            elif stack and stack[-1] == 'enum':
                # An unscoped enumeration's enumerators are file-scope names too.
                self.declared.update(n for n in re.findall(r'(?:^|,)\s*([A-Za-z_]\w*)', stripped)
                                     if n not in KEYWORDS)
            for m in re.finditer(r'\bnamespace\s+(\w+(?:::\w+)*)?\s*\{|extern\s+"[^"]*"\s*\{|[{}]', line):
                token = m.group(0)
                if token == '}':
                    if stack:
                        stack.pop()
                elif token == '{':
                    stack.append('enum' if enum_pending and at_file_scope else 'other')
                    enum_pending = False
                elif token.startswith('namespace') and not m.group(1):
                    stack.append('anon')
                else:
                    stack.append('ns')
        # A macro the file defines and removes again stays its own; one it only removes (a system header's,
        # say) is changed for every source after it.
        self.macros = (self.macros - undefined) | (undefined - self.macros)

    def declaration(self, line, in_unnamed_namespace):
        m = re.match(r'using\s+namespace\s+([\w:]+)\s*;', line)
        if m:
            self.usings.add(m.group(1))
            return
        if re.match(r'(namespace|extern\s+"|using\s+[\w:]+\s*;)', line):
            return
        if not (in_unnamed_namespace or INTERNAL_START.match(line) or TYPE_START.match(line)):
            return
        if re.match(r'[A-Z][A-Z0-9_]*\s*\(', line):
            return  # a macro's use at file scope (TEST, TEST_F, ...), not a declaration
        m = DECLARED.match(line)
        if m:
            name = m.group(1) or m.group(2) or m.group(3)
            if name and name not in KEYWORDS:
                self.declared.add(name)
        if line.startswith('enum') and '{' in line:
            # An unscoped enumeration written on one line: its enumerators are file-scope names too.
            body = line[line.index('{') + 1:]
            self.declared.update(n for n in re.findall(r'(\w+)\s*(?:=[^,}]*)?[,}]', body) if n not in KEYWORDS)



class Source(Scan):
    """A source, with the headers beside it that it includes (a test's support header, say): in a batch
    their file-scope names meet the other sources' as the source's own do, unless both include them."""

    def __init__(self, path, relative):
        super().__init__(path)
        self.relative = relative
        self.headers = {header: scan.declared | scan.macros for header, scan in local_headers(path).items()}
        for header in local_headers(path):
            self.tokens |= scanned_headers[header].tokens

    def clashes(self, other):
        # File-scope using-directives reach the sources after them, and the names a batch-mate's headers
        # bring could meet those the directives bring: sources with them share a batch only with sources
        # that have the same directives.
        if self.usings != other.usings:
            return True
        if (self.declared | self.macros) & other.tokens or (other.declared | other.macros) & self.tokens:
            return True
        return any(names & b.tokens for a, b in ((self, other), (other, self))
                   for header, names in a.headers.items() if header not in b.headers)


def batches_of(sources, size):
    """Runs of neighbouring sources: a batch ends where the next source would clash with one in it. The
    batches keep the sources' order, so a program's static objects (GoogleTest's test registrations among
    them) are made in the same order as when each source is compiled on its own."""
    batches = []
    for source in sources:
        if batches and len(batches[-1]) < size and not any(source.clashes(other) for other in batches[-1]):
            batches[-1].append(source)
        else:
            batches.append([source])
    return batches


def write_if_changed(path, text):
    try:
        with open(path, encoding='utf-8') as f:
            if f.read() == text:
                return
    except OSError:
        pass
    with open(path, 'w', encoding='utf-8') as f:
        f.write(text)


def cmake_list(items):
    return ';'.join(items)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument('--root', required=True)
    parser.add_argument('--size', type=int, required=True)
    parser.add_argument('requests', help='one target a line: name, batch folder, sources (tab-separated)')
    parser.add_argument('result', help='the CMake file to write: orv_unity_<name>_alone and _batches')
    args = parser.parse_args()
    result = []
    with open(args.requests, encoding='utf-8') as f:
        requests = [line.rstrip('\n').split('\t') for line in f if line.strip()]
    for name, out, *paths in requests:
        alone, files = batch_target(args.root, out, name, args.size, paths)
        result.append(f'set(orv_unity_{name}_alone "{cmake_list(alone)}")\n')
        result.append(f'set(orv_unity_{name}_batches "{cmake_list(f for f, _ in files)}")\n')
        result.append(f'set(orv_unity_{name}_firsts "{cmake_list(first for _, first in files)}")\n')
    write_if_changed(args.result, ''.join(result))


def batch_target(root, out, prefix, size, paths):
    sources = [Source(p, os.path.relpath(p, root).replace(os.sep, '/')) for p in paths]
    os.makedirs(out, exist_ok=True)
    alone, files = [], []
    for batch in batches_of(sources, size):
        if len(batch) == 1:
            alone.append(batch[0].path)
            continue
        path = os.path.join(out, f'{prefix}_{len(files)}.cpp')
        text = '// One unity batch of the build (cmake/BuildSpeed.cmake).\n' + \
               ''.join(f'#include "{s.relative}"\n' for s in batch)
        write_if_changed(path, text)
        files.append((path, batch[0].path))
    # Batch files of an earlier configure that are no longer made.
    for name in os.listdir(out):
        m = re.fullmatch(re.escape(prefix) + r'_(\d+)\.cpp', name)
        if m and int(m.group(1)) >= len(files):
            os.remove(os.path.join(out, name))
    return alone, files


if __name__ == '__main__':
    main()
