#!/usr/bin/env python3
"""tools/check-seams over small trees written for each case: a clean tree passes with its counts; each kind of
finding (a)-(d) is reported with its place, and what must not count (comments, strings, declarations, tests'
calls) does not."""

import os
import subprocess
import sys
import tempfile
import textwrap
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
CHECKER = os.path.join(HERE, "..", "..", "tools", "check-seams")

# The clean tree: one held interface in the shell (answered by a class two steps down, declared in an
# anonymous namespace of a .cpp), the world interface (answered through multiple inheritance) and the
# character interface (answered by a `final` adapter). Each operation left unanswered is in a table.
CLEAN = {
    "src/base/InstalledSeam.h": """
        #pragma once
        template <class T>
        class InstalledSeam
        {
        public:
            T& Get() { return m_pInstalled != nullptr ? *m_pInstalled : m_kAbsent; }
            T* Set(T* p) { T* pOld = m_pInstalled; m_pInstalled = p; return pOld; }
        private:
            T m_kAbsent;
            T* m_pInstalled = nullptr;
        };
        """,
    "src/client/shell/PingHooks.h": """
        #pragma once
        #include <functional>
        #define PING_BEGIN {
        namespace Shell {
        // What the shell asks of the layers above it.
        class PingHooks
        {
        public:
            virtual ~PingHooks() = default;
            virtual int Ping(int nValue);
            virtual void Tick(); // the real clock
            virtual bool Missing(const char* szText, std::function<void(int, int)> fnDone = {});
            int NotAnOperation(int a, int b);
        private:
            std::function<void()> m_fnUnused{};
        };
        PingHooks& GetPingHooks();
        PingHooks* SetPingHooks(PingHooks* pHooks);
        } // namespace Shell
        """,
    "src/client/shell/PingHooks.cpp": """
        #include "client/shell/PingHooks.h"
        #include "base/InstalledSeam.h"
        namespace Shell {
        int PingHooks::Ping(int) { return 0; }
        void PingHooks::Tick() {}
        bool PingHooks::Missing(const char*, std::function<void(int, int)>) { return false; }
        namespace {
        InstalledSeam<PingHooks> s_kHooks;
        const char* kText = "class Fake : public PingHooks { int Ping(int) override; };";
        }
        PingHooks& GetPingHooks() { return s_kHooks.Get(); }
        PingHooks* SetPingHooks(PingHooks* pHooks) { return s_kHooks.Set(pHooks); }
        } // namespace Shell
        """,
    "src/client/network/port/IGameCharacter.h": """
        #pragma once
        namespace net {
        class IGameCharacter
        {
        public:
            virtual ~IGameCharacter() = default;
            virtual int GetKind();
        };
        }
        """,
    "src/client/object/CsC_World.h": """
        #pragma once
        class CsC_World
        {
        public:
            virtual ~CsC_World() = default;
            virtual float GetHeight(float fX, float fY);
        };
        CsC_World& CsC_GetWorld();
        CsC_World* CsC_SetWorld(CsC_World* pWorld);
        """,
    "src/client/object/CsC_World.cpp": """
        #include "client/object/CsC_World.h"
        static CsC_World s_kAbsent;
        static CsC_World* s_pWorld = nullptr;
        float CsC_World::GetHeight(float, float) { return 0.0f; }
        CsC_World& CsC_GetWorld() { return s_pWorld != nullptr ? *s_pWorld : s_kAbsent; }
        CsC_World* CsC_SetWorld(CsC_World* pWorld)
        {
            CsC_World* pOld = s_pWorld;
            s_pWorld = pWorld;
            return pOld;
        }
        """,
    "src/client/ui/WindowFactory.h": """
        #pragma once
        namespace UI {
        using WindowCreator = void* (*)();
        WindowCreator RegisterWindowCreator(int nType, WindowCreator pfnCreator);
        }
        """,
    "src/client/ui/WindowFactory.cpp": """
        #include "client/ui/WindowFactory.h"
        namespace UI {
        WindowCreator RegisterWindowCreator(int, WindowCreator pfnCreator) { return pfnCreator; }
        void ClearWindowCreator(int nType) { RegisterWindowCreator(nType, nullptr); }
        }
        """,
    "src/client/world/ICharacters.h": """
        #pragma once
        // Answered by the newest character manager; a test installs its fake with SetCharacters.
        class ICharacters
        {
        public:
            virtual ~ICharacters() = default;
            virtual int CountPartners() { return 0; }
        };
        ICharacters* SetCharacters(ICharacters* pCharacters);
        """,
    "src/client/world/CCharMng_seam.cpp": """
        #include "client/world/ICharacters.h"
        namespace {
        class CharactersCharMng final : public ICharacters
        {
        public:
            int CountPartners() override { return 2; }
        };
        }
        """,
    "src/client/world/cGameCharacter.h": """
        #pragma once
        #include "client/network/port/IGameCharacter.h"
        class cGameCharacter final : public net::IGameCharacter
        {
        public:
            int GetKind() override { return m_nKind; }
        private:
            int m_nKind = 0;
        };
        """,
    "src/client/map/CsGBWorld.h": """
        #pragma once
        #include "client/object/CsC_World.h"
        struct NiRefObject { virtual ~NiRefObject() = default; };
        template <class T, class U = int> class Holder { public: T Get(U) const; };
        class CsGBWorld : public NiRefObject, public CsC_World
        {
        public:
            CsGBWorld() : m_kHolder{}, m_nCount(0) {}
            float GetHeight(float fX, float fY) override;
        private:
            Holder<int, long> m_kHolder;
            int m_nCount;
        };
        """,
    "src/client/app/AppPingBase.h": """
        #pragma once
        #include "client/shell/PingHooks.h"
        namespace App {
        // The app's answers the screens share.
        class CAppPingBase : public Shell::PingHooks
        {
        };
        }
        """,
    "src/client/app/AppInstall.cpp": """
        #include "client/app/AppPingBase.h"
        #include "client/map/CsGBWorld.h"
        #include "client/ui/WindowFactory.h"
        namespace App {
        namespace {
        class CAppPing final : public CAppPingBase
        {
        public:
            int Ping(int nValue) override
            {
                if (nValue > 0) { return nValue + 1; }
                return "}"[0];
            }
        };
        CAppPing s_kPing;
        CsGBWorld s_kWorld;
        Shell::PingHooks* s_pReplaced = nullptr;
        void* MakeWindow() { return nullptr; }
        } // namespace
        void InstallApp()
        {
            s_pReplaced = Shell::SetPingHooks(&s_kPing);
            CsC_SetWorld(&s_kWorld);
            UI::RegisterWindowCreator(7, &MakeWindow);
        }
        void RemoveApp()
        {
            CsC_SetWorld(nullptr);
            Shell::SetPingHooks(s_pReplaced);
        }
        } // namespace App
        """,
    "src/client/app/CGameApp.cpp": """
        #include "client/app/AppPingBase.h"
        // Start-up calls InstallApp(); never Shell::SetPingHooks(&x) or CsC_SetWorld(&w) directly.
        /* UI::RegisterWindowCreator(1, nullptr); */
        const char* kHelp = "SetPingHooks(nullptr)";
        void StartApp() { PING_BEGIN }
        """,
    "tests/client/shell/FakePingHooks.h": """
        #pragma once
        #include "client/shell/PingHooks.h"
        struct FakePingHooks : Shell::PingHooks
        {
            FakePingHooks() : m_pOld(Shell::SetPingHooks(this)) {}
            ~FakePingHooks() override { Shell::SetPingHooks(m_pOld); }
            int Ping(int) override { return 1; }
            bool Missing(const char*, std::function<void(int, int)>) override { return true; }
            Shell::PingHooks* m_pOld;
        };
        """,
}

DOC = """
    # Architecture

    ## Calling upward

    The seams:

    | interface (header) | lower | higher | install file | fake |
    | --- | --- | --- | --- | --- |
    | `Shell::PingHooks` (`client/shell/PingHooks.h`) | shell (the pings) | app | `src/client/app/AppInstall.cpp` | |
    | `CsC_World` (`client/object/CsC_World.h`) | object | map (`CsGBWorld`) | `src/client/app/AppInstall.cpp` | none |
    | `net::IGameCharacter` (`IGameCharacter.h`) | network | world | none (each character is its own) | none |
    | `ICharacters` (`client/world/ICharacters.h`) | world | world (the newest character manager) | none | none |

    ### Answered nowhere

    | operation | reason |
    | --- | --- |
    | `Shell::PingHooks::Missing` | not built yet: the ping window answers it |

    ### Answered by the interface itself

    | operation | reason |
    | --- | --- |
    | `Shell::PingHooks::Tick` | the real clock |

    ## What each library holds now

    | interface | lower | higher | install file |
    | --- | --- | --- | --- |
    | `NotASeam` | nothing | to check | here |
    """


def write_tree(root, files):
    for rel, text in files.items():
        path = os.path.join(root, rel)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w", encoding="utf-8") as f:
            f.write(textwrap.dedent(text).lstrip("\n"))


def line_of(files, rel, needle):
    """The line (1-based) of the first line of a tree file that contains needle."""
    for number, line in enumerate(textwrap.dedent(files[rel]).lstrip("\n").split("\n"), 1):
        if needle in line:
            return number
    raise AssertionError("%s not in %s" % (needle, rel))


def edit(files, rel, old, new):
    text = files[rel]
    assert old in text, (rel, old)
    files[rel] = text.replace(old, new, 1)


class CheckSeams(unittest.TestCase):
    def run_checker(self, files, doc=DOC, *args):
        with tempfile.TemporaryDirectory() as root:
            write_tree(root, dict(files, **{"docs/ARCHITECTURE.md": doc}))
            done = subprocess.run(
                [sys.executable, CHECKER, "--root", root] + list(args),
                stdout=subprocess.PIPE, stderr=subprocess.PIPE, universal_newlines=True)
        return done.returncode, done.stdout.strip().split("\n"), done.stderr

    def assert_finding(self, lines, where, kind, *words):
        """One line names the place, the kind and every word."""
        pattern = "%s: (%s) " % (where, kind)
        hits = [l for l in lines if l.startswith(pattern) and all(w in l for w in words)]
        self.assertTrue(hits, "no finding %s%s in:\n%s" % (pattern, " ".join(words), "\n".join(lines)))

    def test_clean_tree_passes_with_its_counts(self):
        code, lines, err = self.run_checker(CLEAN)
        self.assertEqual(err, "")
        self.assertEqual(lines, [
            "check-seams: 4 interfaces, 6 operations: 4 answered, 1 answered nowhere, 1 by the interface itself; "
            "no findings"])
        self.assertEqual(code, 0)

    def test_list_names_who_answers_each_operation(self):
        code, lines, _ = self.run_checker(CLEAN, DOC, "--list")
        self.assertEqual(code, 0)
        text = "\n".join(lines)
        # derived of derived, declared in an anonymous namespace of a .cpp
        self.assertIn("Ping/1  answered by App::CAppPing (src/client/app/AppInstall.cpp:%d)"
                      % line_of(CLEAN, "src/client/app/AppInstall.cpp", "int Ping("), text)
        # through the second of two bases
        self.assertIn("GetHeight/2  answered by CsGBWorld (src/client/map/CsGBWorld.h", text)
        self.assertIn("GetKind/0  answered by cGameCharacter (src/client/world/cGameCharacter.h", text)
        self.assertIn("Missing/2  answered nowhere: not built yet: the ping window answers it", text)
        self.assertIn("Tick/0  by the interface itself: the real clock", text)
        # neither the non-virtual member nor the destructor is an operation
        self.assertNotIn("NotAnOperation", text)
        self.assertNotIn("PingHooks/", text)

    def test_unlisted_operation_and_empty_reason_are_kind_a(self):
        no_tick_row = DOC.replace("| `Shell::PingHooks::Tick` | the real clock |\n", "")
        cases = [
            # a new operation nobody answers, in no table: reported at its declaration
            ("src/client/shell/PingHooks.h", "    virtual void Tick(); // the real clock",
             "    virtual void Tick(); // the real clock\n            virtual void Added(int a, int b);", DOC,
             ("src/client/shell/PingHooks.h", "void Added("), ("Shell::PingHooks::Added", "neither table")),
            # an override with another parameter count answers nothing
            ("src/client/app/AppPingBase.h", "{\n        };", "{\n            void Tick(int nWhen);\n        };",
             no_tick_row, ("src/client/shell/PingHooks.h", "void Tick()"), ("Shell::PingHooks::Tick", "neither table")),
            # a row without its reason
            (None, None, None, DOC.replace("| not built yet: the ping window answers it |", "|  |"),
             ("docs/ARCHITECTURE.md", "`Shell::PingHooks::Missing`"), ("Shell::PingHooks::Missing", "no reason")),
        ]
        for rel, old, new, doc, (where_rel, needle), words in cases:
            with self.subTest(words=words):
                files = dict(CLEAN)
                if rel:
                    edit(files, rel, old, new)
                code, lines, _ = self.run_checker(files, doc)
                self.assertEqual(code, 1)
                where = "%s:%d" % (where_rel, line_of(dict(files, **{"docs/ARCHITECTURE.md": doc}), where_rel, needle))
                self.assert_finding(lines, where, "a", *words)

    def test_answered_or_unknown_rows_are_kind_b(self):
        doc_line = line_of({"d": DOC}, "d", "`Shell::PingHooks::Missing`")
        answered = dict(CLEAN)
        # answered after all, by the class in the middle of the chain
        edit(answered, "src/client/app/AppPingBase.h", "{\n        };",
             "{\n        public:\n"
             "            bool Missing(const char* sz, std::function<void(int, int)> fn) override;\n        };")
        gone = DOC.replace("`Shell::PingHooks::Missing`", "`Shell::PingHooks::Gone`")
        unqualified = DOC.replace("`Shell::PingHooks::Missing`", "`PingHooks::Missing`")
        cases = [
            (answered, DOC, ("docs/ARCHITECTURE.md:%d" % doc_line, "Shell::PingHooks::Missing",
                             "answered by App::CAppPingBase (src/client/app/AppPingBase.h:")),
            (CLEAN, gone, ("docs/ARCHITECTURE.md:%d" % doc_line, "Shell::PingHooks::Gone", "no such operation")),
            (CLEAN, unqualified, ("docs/ARCHITECTURE.md:%d" % doc_line, "PingHooks::Missing", "no such operation")),
        ]
        for files, doc, (where, *words) in cases:
            with self.subTest(words=words):
                code, lines, _ = self.run_checker(files, doc)
                self.assertEqual(code, 1)
                self.assert_finding(lines, where, "b", *words)

    def test_setter_and_registration_calls_outside_install_files_are_kind_c(self):
        files = dict(CLEAN)
        files["src/client/app/CGameApp.cpp"] += """
        void StartWorld(CsC_World* pWorld)
        {
            Shell::PingHooks* pOld = Shell::SetPingHooks(nullptr);
            (void)pOld;
            if (CsC_SetWorld(pWorld) == nullptr) {}
            UI::RegisterWindowCreator(3,
                                      nullptr);
        }
        """
        # an install file's name one folder too deep is no install file
        files["src/client/app/flow/FlowInstall.cpp"] = """
            #include "client/shell/PingHooks.h"
            void InstallFlow() { Shell::SetPingHooks(nullptr); }
            """
        code, lines, _ = self.run_checker(files)
        self.assertEqual(code, 1)
        self.assert_finding(lines, "src/client/app/flow/FlowInstall.cpp:2", "c", "installs Shell::PingHooks")
        rel = "src/client/app/CGameApp.cpp"
        self.assert_finding(lines, "%s:%d" % (rel, line_of(files, rel, "pOld = Shell::SetPingHooks")), "c",
                            "installs Shell::PingHooks (Shell::SetPingHooks)")
        self.assert_finding(lines, "%s:%d" % (rel, line_of(files, rel, "if (CsC_SetWorld")), "c",
                            "installs CsC_World (CsC_SetWorld)")
        self.assert_finding(lines, "%s:%d" % (rel, line_of(files, rel, "UI::RegisterWindowCreator(3")), "c",
                            "registration call RegisterWindowCreator")
        # the comments and the string of the same file, the declarations, the holder's and the registry's own
        # files, the install file and the tests count for nothing
        found = [l for l in lines if "(c)" in l]
        self.assertEqual(len(found), 4, "\n".join(lines))

    def test_a_groups_registration_function_counts_only_when_install_files_alone_reach_it(self):
        group = """
            #include "client/ui/WindowFactory.h"
            namespace {
            void* MakeBag() { return nullptr; }
            template <class T> void RegisterKept(int nType, T* pMake) { UI::RegisterWindowCreator(nType, pMake); }
            }
            void RegisterBagWindows()
            {
                UI::RegisterWindowCreator(11, &MakeBag);
                RegisterKept(12, &MakeBag);
                RegisterKept(13, &MakeBag);
            }
            void RegisterShopWindows() { UI::RegisterWindowCreator(14, &MakeBag); }
            void RegisterAllWindows() { RegisterBagWindows(); }
            """
        files = dict(CLEAN)
        files["src/client/windows/BagWindows.cpp"] = group
        edit(files, "src/client/app/AppInstall.cpp", "            UI::RegisterWindowCreator(7, &MakeWindow);\n",
             "            UI::RegisterWindowCreator(7, &MakeWindow);\n            RegisterAllWindows();\n")
        # reached from the install file through another group function: no finding; the shop's function is
        # called from nowhere, so its registration is one
        code, lines, _ = self.run_checker(files)
        rel = "src/client/windows/BagWindows.cpp"
        found = [l for l in lines if "(c)" in l]
        self.assertEqual(len(found), 1, "\n".join(lines))
        self.assert_finding(lines, "%s:%d" % (rel, line_of(files, rel, "RegisterShopWindows() {")), "c",
                            "registration call RegisterWindowCreator")
        # called from start-up as well: every registration inside it stands outside the install files
        files["src/client/app/CGameApp.cpp"] += "void StartBags() { RegisterBagWindows(); }\n"
        code, lines, _ = self.run_checker(files)
        self.assertEqual(code, 1)
        found = [l for l in lines if "(c)" in l and rel in l]
        self.assertEqual(len(found), 3, "\n".join(lines))

    def test_seam_table_disagreeing_with_the_code_is_kind_d(self):
        ping_row = line_of({"d": DOC}, "d", "`Shell::PingHooks` (")
        world_row = line_of({"d": DOC}, "d", "`CsC_World` (")
        no_install = dict(CLEAN)
        edit(no_install, "src/client/app/AppInstall.cpp", "    CsC_SetWorld(&s_kWorld);\n", "")
        edit(no_install, "src/client/app/AppInstall.cpp", "    CsC_SetWorld(nullptr);\n", "")
        cases = [
            (CLEAN, DOC.replace("| shell (the pings) |", "| ui (the pings) |"),
             ("docs/ARCHITECTURE.md:%d" % ping_row, "Shell::PingHooks", "lower library is shell", "not ui")),
            (CLEAN, DOC.replace("| app | `src/client/app/AppInstall.cpp` |",
                                "| app | `src/client/shell/ShellInstall.cpp` |"),
             ("docs/ARCHITECTURE.md:%d" % ping_row, "src/client/shell/ShellInstall.cpp does not exist")),
            (no_install, DOC,
             ("docs/ARCHITECTURE.md:%d" % world_row, "CsC_World", "src/client/app/AppInstall.cpp does not call",
              "CsC_SetWorld")),
            (CLEAN, DOC.replace("| `src/client/app/AppInstall.cpp` | none |", "| none | none |"),
             ("docs/ARCHITECTURE.md:%d" % world_row, "CsC_World", "says none",
              "src/client/app/AppInstall.cpp:%d" % line_of(CLEAN, "src/client/app/AppInstall.cpp", "CsC_SetWorld(&"))),
            (CLEAN, DOC.replace("`CsC_World` (`client/object/CsC_World.h`)", "`CsC_Map` (`client/object/CsC_Map.h`)"),
             ("docs/ARCHITECTURE.md:%d" % world_row, "CsC_Map", "no such interface")),
            (CLEAN, DOC.replace("`CsC_World` (`client/object/CsC_World.h`)", "`CsC_Map` (`client/object/CsC_Map.h`)"),
             ("src/client/object/CsC_World.h:%d" % line_of(CLEAN, "src/client/object/CsC_World.h", "class CsC_World"),
              "CsC_World has no row")),
        ]
        for files, doc, (where, *words) in cases:
            with self.subTest(words=words):
                code, lines, _ = self.run_checker(files, doc)
                self.assertEqual(code, 1)
                self.assert_finding(lines, where, "d", *words)

    def test_new_held_interface_is_discovered(self):
        files = dict(CLEAN)
        files["src/client/ui/IPaint.h"] = """
            #pragma once
            namespace UI {
            struct IPaint { virtual ~IPaint() = default; virtual void Paint() {} };
            IPaint* SetPaint(IPaint* p);
            }
            """
        files["src/client/ui/IPaint.cpp"] = """
            #include "client/ui/IPaint.h"
            #include "base/InstalledSeam.h"
            namespace UI {
            static InstalledSeam<IPaint> s_kPaint;
            IPaint* SetPaint(IPaint* p) { return s_kPaint.Set(p); }
            }
            """
        code, lines, _ = self.run_checker(files)
        self.assertEqual(code, 1)
        self.assert_finding(lines, "src/client/ui/IPaint.h:3", "a", "UI::IPaint::Paint", "neither table")
        self.assert_finding(lines, "src/client/ui/IPaint.h:3", "d", "UI::IPaint has no row")


if __name__ == "__main__":
    unittest.main()
