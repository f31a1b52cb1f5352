#!/usr/bin/env python3
"""Cases for check_globals.py on small source trees written here: each shows one way a global is
written or left as a copy that only the tests fill."""
import pathlib
import sys
import tempfile
import unittest

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
import check_globals  # noqa: E402

HEADER = """#pragma once
namespace vant {
extern float Escala;   // written by the session under this name
extern int Copia, Otra;
void fill(float& out, int n);
void bump(int& n, int by);
}
"""


class CheckGlobalsTest(unittest.TestCase):
    def run_on(self, files, allowed=""):
        with tempfile.TemporaryDirectory() as d:
            root = pathlib.Path(d)
            for name, text in {"lower/values.h": HEADER, **files}.items():
                path = root / name
                path.parent.mkdir(parents=True, exist_ok=True)
                path.write_text(text)
            (root / "allowed.txt").write_text(allowed)
            problems, _ = check_globals.findings(root, root / "allowed.txt")
            return problems

    def test_a_copy_that_only_tests_fill_is_reported(self):
        problems = self.run_on({
            "lower/draw.cpp": "namespace vant {\nfloat Escala = 0;\nint Copia = 0, Otra = 0;\n"
                              "float draw() { return Escala * Copia + Otra; }\n"
                              "void reset_lower_globals() { Copia = 0; } }\n",
            "lower/tests/draw_test.cpp": "void t() { vant::Copia = 3; }\n",
            "session/step.cpp": "namespace vant { void step() { Escala = 2; Otra = 1; } }\n",
        })
        self.assertEqual(len(problems), 1, problems)
        self.assertIn("Copia", problems[0])

    def test_writes_the_check_must_see(self):
        # Assignments, increments, an address taken, a non-const reference bound or passed,
        # a compound assignment after a subscript: each is a write.
        cases = [
            "void w() { Copia += 1; }",
            "void w() { ++Copia; }",
            "void w() { int* p = &Copia; *p = 1; }",
            "void w() { int& r = Copia; r = 1; }",
            "void w() { bump(Copia, 1); }",
        ]
        for body in cases:
            problems = self.run_on({
                "lower/draw.cpp": "namespace vant {\nfloat Escala = 1;\nint Copia = 0, Otra = 0;\n"
                                  "float draw() { return Escala + Copia + Otra; }\n"
                                  "void w2() { fill(Escala, 1); Otra = 1; }\n" + body + " }\n",
            })
            self.assertEqual(problems, [], body)

    def test_an_argument_by_value_or_to_an_if_is_a_read(self):
        problems = self.run_on({
            "lower/draw.cpp": "namespace vant {\nfloat Escala = 1;\nint Copia = 0, Otra = 0;\n"
                              "void use(int n) {}\n"
                              "float draw() { if (Copia & 1) use(Copia); fill(Escala, Otra); return 0; } }\n",
        })
        self.assertEqual(len(problems), 2, problems)
        self.assertTrue(any("Copia" in p for p in problems) and any("Otra" in p for p in problems))

    def test_allow_list_entries_need_a_reason_and_must_still_be_needed(self):
        files = {"lower/draw.cpp": "namespace vant {\nfloat Escala = 1;\nint Copia = 0, Otra = 0;\n"
                                   "float draw() { fill(Escala, 0); return Copia + Otra; }\n"
                                   "void w() { Otra = 2; } }\n"}
        self.assertEqual(self.run_on(files, "Copia a fixed value that nothing changes\n"), [])
        problems = self.run_on(files, "Copia\n")
        self.assertTrue(any("needs a reason" in p for p in problems), problems)
        problems = self.run_on(files, "Copia a fixed value\nOtra it was once dead\n")
        self.assertTrue(any("Otra" in p and "remove the entry" in p for p in problems), problems)


if __name__ == "__main__":
    unittest.main()
