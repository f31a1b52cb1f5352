#!/usr/bin/env python3
"""Fails when a global that the programs read is never written by them.

The usual cause is a lower folder keeping its own copy of a value that the session writes under
another name, so that only tests fill the copy and the feature is dead in a real flight. Tests,
benchmarks and the starter-world generator do not count as writers.

Reading source text is a proxy: a write through a function's reference parameter or a pointer
kept elsewhere is not seen. Such names, and values that are constants by design, are listed in
globals_allowed.txt beside this script, each with the reason it may stand. The check also fails
on an entry that is no longer needed, so that the list stays exact.

Usage: check_globals.py [project root [allow-list]]     (exit 0: clean, 1: findings)
"""
import pathlib
import re
import sys

HERE = pathlib.Path(__file__).resolve().parent
SKIPPED_TOP = {"starter", "testing", "scripts", "cmake"}


def program_sources(root):
    for p in sorted(root.rglob("*")):
        if p.suffix not in (".h", ".cpp") or not p.is_file():
            continue
        rel = p.relative_to(root).parts
        if rel[0].startswith("build") or rel[0].startswith(".") or rel[0] in SKIPPED_TOP:
            continue
        if "tests" in rel or "bench" in rel:
            continue
        yield p


def strip_comments_and_strings(text):
    text = re.sub(r"/\*.*?\*/", " ", text, flags=re.S)
    text = re.sub(r"//[^\n]*", " ", text)
    return re.sub(r'"(?:\\.|[^"\\\n])*"', '""', text)


DECLARATION = re.compile(
    r"^\s*extern\s+(?!\"C\")(?!const\b)([\w:<>, ]+?[\s*&]+)(\w+(?:\s*(?:\[[^\]]*\])?\s*,\s*\w+)*)"
    r"\s*(?:\[[^\]]*\])?\s*;", re.M)
IDENTIFIER = re.compile(r"\b[A-Za-z_]\w*\b")
# Subscripts, calls and member accesses that may follow a name before an assignment.
ACCESS = re.compile(r"(?:\s*(?:\[[^\]\[]*(?:\[[^\]]*\][^\]\[]*)*\]|\((?:[^()]|\([^()]*\))*\)|\.\w+|->\w+))*")
ASSIGNMENT = re.compile(r"\s*(?:[-+*/|&^%]|<<|>>)?=(?!=)|\s*(?:\+\+|--)")
# Member functions that change the object they are called on.
MUTATOR = re.compile(
    r"\s*\.\s*(?:fill|assign|resize|clear|push_back|emplace_back|insert|erase|redim\w*|swap|set\w*|load\w*"
    r"|read\w*|reset|open\w*|close|connect|disconnect|bind|create)\s*\(")
# A non-const reference bound to the name: what is done through it counts as a write.
REFERENCE_BINDING = re.compile(r"(?<!const )\b[\w:<>]+\s*&\s*\w+\s*=\s*$")
DEFINITION_PREFIX = re.compile(
    r"(?:static |inline |constexpr )*[A-Za-z_][\w:]*(?:<[^;()]*>)?[\s*&]+(?:\w+\s*(?:=[^;(]*|\{[^;]*\})?,\s*)*$")
FUNCTION_HEADER = re.compile(
    r"^[A-Za-z][^;{}\n]*?\b(\w+)\s*\([^;{}]*\)\s*(?:const\s*)?(?:noexcept\s*)?\{", re.M)


def declared_globals(code, root):
    names = {}
    for path, text in code.items():
        if path.suffix != ".h":
            continue
        for m in DECLARATION.finditer(text):
            for name in re.split(r"\s*(?:\[[^\]]*\])?\s*,\s*", m.group(2)):
                names.setdefault(name.strip(), path.relative_to(root))
    return names


SIGNATURE = re.compile(r"\b(\w+)\s*\(([^()]*)\)\s*(?:const\s*)?(?:noexcept\s*)?(?:override\s*)?[{;]")


KEYWORDS = {"if", "while", "for", "switch", "return", "sizeof", "catch", "decltype", "alignof", "static_assert"}


def split_top_level(text):
    parts, depth, start = [], 0, 0
    for i, c in enumerate(text):
        if c in "<([{":
            depth += 1
        elif c in ">)]}":
            depth -= 1
        elif c == "," and depth == 0:
            parts.append(text[start:i])
            start = i + 1
    parts.append(text[start:])
    return parts


def reference_parameters(code):
    """(function name, argument index) pairs whose parameter is a non-const reference."""
    found = set()
    for text in code.values():
        for m in SIGNATURE.finditer(text):
            if m.group(1) in KEYWORDS:
                continue
            for k, param in enumerate(split_top_level(m.group(2))):
                param = param.strip()
                if re.search(r"[^&]&(?!&)", param) and not param.startswith("const ") and "auto&&" not in param:
                    found.add((m.group(1), k))
    return found


def argument_of(text, pos, end):
    """(callee, index) when the name at text[pos:end] is a whole argument of a call, else None."""
    depth, i, commas = 0, pos - 1, 0
    while i >= 0:
        c = text[i]
        if c in ")]}":
            depth += 1
        elif c in "[{" and depth == 0:
            return None
        elif c in "([{":
            if depth == 0:
                break
            depth -= 1
        elif c == "," and depth == 0:
            commas += 1
        elif c == ";" and depth == 0:
            return None
        i -= 1
    if i < 0:
        return None
    between = text[i + 1:pos].rsplit(",", 1)[-1]
    after = re.match(r"\s*[,)]", text[end:])
    if between.strip() or not after:
        return None
    callee = re.search(r"(\w+)\s*$", text[:i])
    return (callee.group(1), commas) if callee else None


def count_uses(code, names):
    by_reference = reference_parameters(code)
    reads = dict.fromkeys(names, 0)
    writes = dict.fromkeys(names, 0)
    for text in code.values():
        headers = [(h.start(), h.group(1)) for h in FUNCTION_HEADER.finditer(text)]

        def in_reset(pos):
            # A routine that restores start values fills nothing.
            name = ""
            for start, fn in headers:
                if start > pos:
                    break
                name = fn
            return "reset" in name.lower()

        for m in IDENTIFIER.finditer(text):
            name = m.group(0)
            if name not in reads:
                continue
            line_start = text.rfind("\n", 0, m.start()) + 1
            prefix = text[line_start:m.start()]
            if DEFINITION_PREFIX.fullmatch(prefix):
                continue
            before = text[max(0, m.start() - 3):m.start()]
            if re.search(r"(?:\.|->)\s*$", before):
                continue                      # a member of something else with the same name
            if re.search(r"\w::\s*$", before) and not re.search(r"(?:vant|link)::\s*$", prefix):
                continue                      # a static member or an enumerator of the same name
            rest = text[m.end():m.end() + 400]
            access = ACCESS.match(rest)
            tail = rest[access.end():] if access else rest
            written = (re.search(r"(?:\+\+|--|[^&]&)\s*$", before) is not None
                       or argument_of(text, m.start(), m.end()) in by_reference
                       or MUTATOR.match(rest) is not None or ASSIGNMENT.match(tail) is not None
                       or REFERENCE_BINDING.search(prefix) is not None)
            if written:
                if not in_reset(m.start()):
                    writes[name] += 1
            else:
                reads[name] += 1
    return reads, writes


def allowed_entries(allowed_path):
    entries = {}
    problems = []
    text = allowed_path.read_text() if allowed_path.exists() else ""
    for number, line in enumerate(text.splitlines(), 1):
        line = line.strip()
        if not line or line.startswith("#"):
            continue
        name, _, reason = line.partition(" ")
        if len(reason.strip()) < 10:
            problems.append(f"{allowed_path.name}:{number}: {name} needs a reason")
        entries[name] = reason.strip()
    return entries, problems


def findings(root, allowed_path):
    """The problems found (empty when clean) and a one-line summary."""
    code = {p: strip_comments_and_strings(p.read_text(errors="replace")) for p in program_sources(root)}
    names = declared_globals(code, root)
    reads, writes = count_uses(code, names)
    dead = {n for n in names if reads[n] > 0 and writes[n] == 0}
    allowed, problems = allowed_entries(allowed_path)
    for n in sorted(dead - allowed.keys()):
        problems.append(f"{n} ({names[n]}) is read {reads[n]}x and never written by the programs")
    for n in sorted(allowed.keys() - dead):
        problems.append(f"{n} is in {allowed_path.name} but is no longer read-never-written: remove the entry")
    summary = f"{len(names)} globals checked, {len(dead)} read and never written, {len(dead & allowed.keys())} allowed"
    return problems, summary


def main(argv):
    root = pathlib.Path(argv[1]).resolve() if len(argv) > 1 else HERE.parent
    allowed_path = pathlib.Path(argv[2]) if len(argv) > 2 else HERE / "globals_allowed.txt"
    problems, summary = findings(root, allowed_path)
    for p in problems:
        print(p)
    print(summary)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
