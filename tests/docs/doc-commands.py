#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later

"""Runs every command the documents show, so that a renamed option or a stale example fails.

The documents are the README, docs/*.md, examples/README.md and the EXAMPLES of the manual pages
the build made. Each shell block (```sh) is read line by line (a line ending in a backslash goes
on); every command runs, or is checked where running it is not a test's business:

- velquin-render, scripts/*.py and pipes into velquin-render run in a folder of their own that
  holds sample files (pattern.txt, run1/pattern.txt, paper.ini, ...), one folder a document, in
  the document's order, with the programs just built first on the PATH; each must end with 0.
- velquin runs offscreen: it must still be running after a few seconds (the window is open) or end
  with 0; a command line it refuses ends at once with 2.
- make, cmake, ctest, cpack, lintian, apt and bench/*.sh are checked: the make target, the preset,
  the build folder, the package's name and the script must exist; man reads the page the build
  made.

Options named in running text, in `velquin ...`, `velquin-render ...` or a bare `--option`, must be
options of the programs.

usage: doc-commands.py SOURCE_DIR BUILD_DIR VELQUIN VELQUIN_RENDER
"""
import glob
import os
import re
import shlex
import shutil
import signal
import subprocess
import sys
import tempfile

SHELL_BLOCK_TAGS = {"sh", "shell", "bash", "console"}
# The options the build runs to make the manual pages and the completion, left out of --help.
BUILD_OPTIONS = {"--man-page", "--bash-completion"}
WINDOW_SECONDS = 8  # long enough to refuse a command line, short enough for a test
RENDER_TIMEOUT = 600

# A sample style file, as Save Style writes one.
SAMPLE_STYLE = """# Velquin style
[graph]
figure_width = 7.0
figure_height = 4.5
font = Arial
[colors]
refinement = #d62728
"""


def fail(message):
    print("FAIL: " + message, file=sys.stderr)
    sys.exit(1)


def documents(source, build):
    """(name, [commands]) of every document, in a stable order."""
    names = ["README.md"] + sorted(os.path.relpath(p, source) for p in glob.glob(os.path.join(source, "docs", "*.md")))
    names.append(os.path.join("examples", "README.md"))
    found = []
    for name in names:
        with open(os.path.join(source, name), encoding="utf-8") as f:
            found.append((name, f.read()))
    pages = sorted(glob.glob(os.path.join(build, "src", "program-texts", "*.1")))
    if len(pages) < 2:
        fail("no manual pages in %s/src/program-texts" % build)
    return found, pages


def markdown_blocks(text):
    """(tag, lines) of each fenced block."""
    blocks = []
    fence = re.compile(r"^\s*```(\w*)\s*$")
    tag, lines = None, []
    for line in text.split("\n"):
        match = fence.match(line)
        if match and tag is None:
            tag, lines = match.group(1), []
        elif match:
            blocks.append((tag, lines))
            tag = None
        elif tag is not None:
            lines.append(line.strip())
    return blocks


def joined_commands(lines):
    """Commands of a block: a line ending in a backslash goes on; blank and comment lines end."""
    commands, current = [], ""
    for line in lines:
        if line.endswith("\\"):
            current += line[:-1] + " "
            continue
        current += line
        if current.strip() and not current.strip().startswith("#"):
            commands.append(current.strip())
        current = ""
    return commands


def manual_examples(page):
    """The commands of a manual page's EXAMPLES: the lines between .EX and .EE, unescaped."""
    with open(page, encoding="utf-8") as f:
        lines = f.read().split("\n")
    inside, found = False, []
    for line in lines:
        if line == ".EX":
            inside = True
        elif line == ".EE":
            inside = False
        elif inside:
            text = line.removeprefix("\\&").replace("\\-", "-").replace("\\(aq", "'").replace("\\(ga", "`")
            found.append(text.replace("\\e", "\\"))
    return joined_commands(found)


def inline_spans(text):
    """The `code` spans of running text, outside fenced blocks."""
    outside = re.sub(r"^\s*```.*?^\s*```", "", text, flags=re.S | re.M)
    return [span.replace("\n", " ") for span in re.findall(r"`([^`]+)`", outside)]


def program_options(program):
    """Every option name --help-all lists: "-o", "--output", "-style"."""
    out = run_quietly([program, "--help-all"]).stdout
    names = set()
    for line in out.split("\n"):
        match = re.match(r"^  (-\S.*?)(  |$)", line)
        if match:
            for word in re.sub(r" <[^>]*>| [A-Z]\S*$", "", match.group(1)).replace(",", " ").split():
                names.add(word)
    if len(names) < 4:
        fail("%s --help-all lists too few options:\n%s" % (program, out))
    return names


def run_quietly(command, **kwargs):
    env = dict(os.environ, ASAN_OPTIONS="detect_leaks=0", QT_QPA_PLATFORM="offscreen")
    return subprocess.run(command, capture_output=True, text=True, env=env, **kwargs)


def check_inline_options(name, text, options):
    """An option named in running text is one of the programs'."""
    known = options["velquin"] | options["velquin-render"] | BUILD_OPTIONS
    for span in inline_spans(text):
        words = span.split()
        if not words:
            continue
        if words[0] in ("velquin", "velquin-render"):
            allowed = options[words[0]] | BUILD_OPTIONS
        elif words[0].startswith("--"):
            allowed = known
        else:
            continue
        for word in words:
            option = re.match(r"^(--?[a-z][a-z0-9-]*)", word)
            if word.startswith("-") and option and option.group(1) not in allowed and word != "-":
                fail("%s: `%s` names %s, which is no option of %s" % (name, span, option.group(1), words[0]))


def prepare_folder(folder, source, render):
    """The sample files the documents' commands name."""
    example = os.path.join(source, "examples", "example-two-phases.txt")
    shutil.copytree(os.path.join(source, "examples"), os.path.join(folder, "examples"))
    shutil.copytree(os.path.join(source, "scripts"), os.path.join(folder, "scripts"))
    for path in ["pattern.txt", "a.txt", "b.txt", "data/LaB6.txt", "run1/pattern.txt", "run2/pattern.txt"]:
        os.makedirs(os.path.dirname(os.path.join(folder, path)) or folder, exist_ok=True)
        shutil.copy(example, os.path.join(folder, path))
    os.makedirs(os.path.join(folder, "figures"))
    with open(os.path.join(folder, "paper.ini"), "w", encoding="utf-8") as f:
        f.write(SAMPLE_STYLE)
    subprocess.run(["gzip", "-k", os.path.join(folder, "pattern.txt")], check=True)
    subprocess.run([sys.executable, os.path.join(source, "scripts", "make-series.py"), "series", "12", "800"],
                   cwd=folder, check=True, capture_output=True)
    # The project the window's example opens.
    made = run_quietly([render, "pattern.txt", "--save-project",
                        "figure.velquin"], cwd=folder)
    if made.returncode != 0:
        fail("could not make the sample project: " + made.stderr)


def environment(folder, build):
    env = dict(os.environ)
    home = os.path.join(folder, ".home")
    os.makedirs(home, exist_ok=True)
    env.update({
        "PATH": os.path.join(build, "src") + os.pathsep + env.get("PATH", ""),
        "HOME": home,
        "XDG_CONFIG_HOME": os.path.join(home, "config"),
        "XDG_DATA_HOME": os.path.join(home, "data"),
        "XDG_RUNTIME_DIR": home,
        "QT_QPA_PLATFORM": "offscreen",
        "ASAN_OPTIONS": "detect_leaks=0",
    })
    return env


class Checker:
    def __init__(self, source, build):
        self.source = source
        self.build = build
        self.ran = 0
        self.checked = 0
        version = re.search(r"project\(Velquin VERSION (\S+)", open(os.path.join(source, "CMakeLists.txt")).read())
        architecture = subprocess.run(["dpkg", "--print-architecture"], capture_output=True, text=True).stdout.strip()
        self.package = "velquin_%s_%s.deb" % (version.group(1), architecture)
        self.presets = {}
        for kind in ("configure", "build", "test"):
            listed = subprocess.run(["cmake" if kind != "test" else "ctest"] + (["--build"] if kind == "build" else [])
                                    + ["--list-presets"], cwd=source, capture_output=True, text=True).stdout
            self.presets[kind] = set(re.findall(r'^\s+"([^"]+)"', listed, flags=re.M))

    def check_tool(self, where, words):
        """A build, install or benchmark command: what it names must exist. Whether it was
        checked; False for a command that is no such tool's."""
        tool = words[0]
        if tool == "make":
            for target in words[1:]:
                if subprocess.run(["make", "-n", "-C", self.source, target], capture_output=True).returncode != 0:
                    fail("%s: make has no target %s" % (where, target))
        elif tool in ("cmake", "ctest"):
            kind = "test" if tool == "ctest" else "build" if "--build" in words else "configure"
            if "--preset" in words and words[words.index("--preset") + 1] not in self.presets[kind]:
                fail("%s: no %s preset %s" % (where, kind, words[words.index("--preset") + 1]))
            if "--install" in words:
                self.check_build_folder(where, words[words.index("--install") + 1])
        elif tool == "man":
            # A page the build made, read as `man NAME` reads the installed one.
            page = words[-1]
            if words[1] == "-l":
                match = re.match(r"^build/([^/]+)/src/program-texts/([^/]+\.1)$", page)
                if not match or match.group(1) not in self.presets["configure"]:
                    fail("%s: %s is no manual page a build makes" % (where, page))
                page = match.group(2)[:-2]
            path = os.path.join(self.build, "src", "program-texts", page + ".1")
            shown = subprocess.run(["man", "-l", path], capture_output=True, text=True,
                                   env=dict(os.environ, MANPAGER="cat", LC_ALL="C.UTF-8"))
            if shown.returncode != 0 or "OPTIONS" not in shown.stdout:
                fail("%s: man cannot show %s: %s" % (where, path, shown.stderr))
        elif tool == "cd":
            self.check_build_folder(where, words[1])
        elif tool == "cpack":
            if words[1:] != ["-G", "DEB"]:
                fail("%s: the packaging test runs cpack -G DEB, not %s" % (where, " ".join(words)))
        elif tool == "lintian" or words[:3] == ["sudo", "apt", "install"]:
            if os.path.basename(words[-1]) != self.package:
                fail("%s: the package CPack makes is %s, not %s" % (where, self.package, words[-1]))
        elif tool.startswith("bench/") or (re.match(r"^[A-Z_]+=", tool) and words[1].startswith("bench/")):
            script = words[0] if tool.startswith("bench/") else words[1]
            if not os.access(os.path.join(self.source, script), os.X_OK):
                fail("%s: %s is no script" % (where, script))
        else:
            return False
        return True

    def check_build_folder(self, where, folder):
        if not (folder.startswith("build/") and folder.split("/")[1] in self.presets["configure"]):
            fail("%s: %s is no preset's build folder" % (where, folder))

    def run(self, where, command, folder):
        """One command line of a document: its parts apart by && each checked or run."""
        parts = [part.strip() for part in command.split("&&")]
        if all(self.check_tool(where, shlex.split(part, comments=True)) for part in parts):
            self.checked += 1
            return
        words = shlex.split(command, comments=True)
        program = words[0]
        # A program in a build folder is the one just built.
        built = re.match(r"^build/[^/]+/src/(velquin(-render)?)$", program)
        if built:
            command = command.replace(program, built.group(1), 1)
            program = built.group(1)
        env = environment(folder, self.build)
        if program == "velquin":
            self.run_window(where, command, folder, env)
        elif program in ("velquin-render", "python3", "gunzip") or program.startswith("scripts/"):
            done = subprocess.run(["bash", "-c", "set -o pipefail; " + command], cwd=folder, env=env,
                                  capture_output=True, text=True, timeout=RENDER_TIMEOUT)
            if done.returncode != 0:
                fail("%s: '%s' ended with %d:\n%s" % (where, command, done.returncode, done.stderr))
        else:
            fail("%s: no rule to run or check '%s'; tests/docs/doc-commands.py says what runs" % (where, command))
        self.ran += 1

    def run_window(self, where, command, folder, env):
        window = subprocess.Popen(["bash", "-c", "exec " + command], cwd=folder, env=env, stdout=subprocess.PIPE,
                                  stderr=subprocess.PIPE, text=True, start_new_session=True)
        try:
            _, err = window.communicate(timeout=WINDOW_SECONDS)
        except subprocess.TimeoutExpired:
            os.killpg(window.pid, signal.SIGTERM)
            window.communicate()
            return  # the window is open
        if window.returncode != 0:
            fail("%s: '%s' ended with %d:\n%s" % (where, command, window.returncode, err))


def main():
    if len(sys.argv) != 5:
        fail(__doc__)
    source, build, velquin, render = (os.path.abspath(a) for a in sys.argv[1:])
    options = {"velquin": program_options(velquin), "velquin-render": program_options(render)}
    found, pages = documents(source, build)
    checker = Checker(source, build)
    for name, text in found:
        check_inline_options(name, text, options)
    runs = []
    for name, text in found:
        commands = []
        for tag, lines in markdown_blocks(text):
            if tag in SHELL_BLOCK_TAGS:
                commands += joined_commands(lines)
            elif tag == "" and lines and re.match(r"^velquin", lines[0]):
                fail("%s: a block of commands without its sh tag: %s" % (name, lines[0]))
        runs.append((name, commands))
    for page in pages:
        runs.append((os.path.basename(page), manual_examples(page)))
    for name, commands in runs:
        if not commands and name.endswith(".1"):
            fail("%s shows no example" % name)
        with tempfile.TemporaryDirectory() as folder:
            prepare_folder(folder, source, render)
            for command in commands:
                checker.run(name, command, folder)
    print("documents: ran %d commands, checked %d build and install commands" % (checker.ran, checker.checked))


if __name__ == "__main__":
    main()
