#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 the ddexport developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""man-page-test.py PROGRAM PAGE: the manual page PAGE of PROGRAM renders without a warning,
has the sections a Debian page has, and lists in OPTIONS exactly the options that
`PROGRAM --help` prints, each with the same value name."""
import os
import re
import subprocess
import sys

SECTIONS = ["NAME", "SYNOPSIS", "DESCRIPTION", "OPTIONS", "EXIT STATUS", "ENVIRONMENT", "FILES",
            "EXAMPLES", "SEE ALSO"]


def help_options(program):
    """The options of the help text's "Options:" part, as "-h, --help" or "--work DIR"."""
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
    text = subprocess.run([program, "--help"], check=True, capture_output=True, text=True,
                          env=env).stdout
    options = set()
    in_options = False
    for line in text.splitlines():
        if line.startswith("Options:"):
            in_options = True
        elif in_options and re.match(r"^  -", line):
            # The option and its value stand before the first run of two blanks.
            spec = re.split(r"\s{2,}", line.strip())[0]
            options.add(spec.replace("<", "").replace(">", ""))
    return options


def rendered(page, warnings):
    env = dict(os.environ, MANWIDTH="250", MAN_KEEP_FORMATTING="", LC_ALL="C.UTF-8")
    run = subprocess.run(["man", "-E", "ascii", "-l"] + (["--warnings"] if warnings else [])
                         + [page], capture_output=True, text=True, env=env)
    if run.returncode != 0:
        sys.exit(f"man could not render {page}: {run.stderr}")
    # Bold and underline as the terminal driver writes them when not asked to keep them.
    return re.sub(r".\x08", "", run.stdout), run.stderr


def page_sections(text):
    """Each section heading of the rendered page with its lines."""
    sections = {}
    current = None
    for line in text.splitlines():
        if re.match(r"^[A-Z][A-Z ]+$", line):
            current = line.strip()
            sections[current] = []
        elif current is not None:
            sections[current].append(line)
    return sections


def page_options(lines):
    """The tags of OPTIONS' tagged paragraphs: the lines that stand at the section's indent
    and start with a dash."""
    return {line.strip() for line in lines if re.match(r"^ {7}-", line)}


def main():
    program, page = sys.argv[1], sys.argv[2]
    faults = []
    text, warnings = rendered(page, warnings=True)
    if warnings.strip():
        faults.append(f"man --warnings: {warnings.strip()}")
    sections = page_sections(text)
    missing = [name for name in SECTIONS if name not in sections]
    if missing:
        faults.append("sections missing: " + ", ".join(missing))
    if re.search(r"@[A-Z_]+@|PREFIX/", text):
        faults.append("a path was not made at configure time: " +
                      re.search(r"\S*(@[A-Z_]+@|PREFIX/)\S*", text).group(0))
    helped = help_options(program)
    documented = page_options(sections.get("OPTIONS", []))
    if not helped:
        faults.append(f"{program} --help lists no option")
    for option in sorted(helped - documented):
        faults.append(f"--help has '{option}', the page's OPTIONS do not")
    for option in sorted(documented - helped):
        faults.append(f"the page's OPTIONS have '{option}', --help does not")
    if faults:
        print(f"{os.path.basename(page)}:", *faults, sep="\n  ", file=sys.stderr)
        return 1
    print(f"{os.path.basename(page)}: {len(helped)} options, as --help prints them")
    return 0


if __name__ == "__main__":
    sys.exit(main())
