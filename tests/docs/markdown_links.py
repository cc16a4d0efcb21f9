#!/usr/bin/env python3
"""Checks the Markdown files of a source tree as GitHub shows them: every relative link and
every picture points at a file, or at a heading of a Markdown file, that exists, and every
command that the README's "Two commands" section names is an executable file of the tree.
Prints each fault with its file and line, and exits non-zero when there is one.
Usage: markdown_links.py SOURCE_DIR"""
import os
import re
import sys
import unicodedata
import urllib.parse

COMMANDS_SECTION = "two-commands"
# Folders that hold no documentation of the tree: builds and packages.
SKIPPED_FOLDERS = {"build", "dist"}

FENCE = re.compile(r"^ {0,3}(`{3,}|~{3,})")
ATX_HEADING = re.compile(r"^ {0,3}(#{1,6})(?:[ \t]+(.*?))?(?:[ \t]+#+)?[ \t]*$")
SETEXT_UNDERLINE = re.compile(r"^ {0,3}(=+|-+)[ \t]*$")
CODE_SPAN = re.compile(r"(`+)(.+?)(?<!`)\1(?!`)", re.DOTALL)
# A link's text may hold one level of brackets, as a picture inside a link does.
INLINE_LINK = re.compile(
    r"(!?)\[((?:[^\[\]]|\[[^\[\]]*\])*)\]\(\s*(<[^>\n]*>|[^\s()]*(?:\([^\s()]*\)[^\s()]*)*)"
    r"(?:\s+(?:\"[^\"]*\"|'[^']*'|\([^)]*\)))?\s*\)")
LINK_DEFINITION = re.compile(r"^ {0,3}\[([^\]]+)\]:\s*(<[^>]*>|\S+)", re.MULTILINE)
HTML_LINK = re.compile(r"<(img|a)\b[^>]*?\b(src|href)\s*=\s*[\"']([^\"']*)[\"']", re.IGNORECASE)
HTML_ANCHOR = re.compile(r"<[a-z][^>]*?\b(?:id|name)\s*=\s*[\"']([^\"']+)[\"']", re.IGNORECASE)
LINE_ANCHOR = re.compile(r"^L\d+(?:-L\d+)?$")
SCHEME = re.compile(r"^[a-zA-Z][a-zA-Z0-9+.-]*:|^//")


def slug(text):
    """The anchor GitHub gives a heading of this text: lower case, without punctuation and
    symbols, each space a hyphen."""
    kept = []
    for character in text.strip().lower():
        if character == " ":
            kept.append("-")
        elif character == "-" or unicodedata.category(character) in (
                "Lu", "Ll", "Lt", "Lm", "Lo", "Mn", "Mc", "Me", "Nd", "Nl", "Pc"):
            kept.append(character)
    return "".join(kept)


def heading_text(source):
    """The text a heading shows: code without its backticks, links and emphasis as their
    words, no pictures or HTML tags."""
    shown = []
    position = 0
    for span in CODE_SPAN.finditer(source):
        shown.append(inline_text(source[position:span.start()]))
        code = span.group(2)
        # One space on each side of code is padding, not part of it.
        shown.append(code[1:-1] if len(code) > 2 and code[0] == code[-1] == " " else code)
        position = span.end()
    shown.append(inline_text(source[position:]))
    return "".join(shown)


def inline_text(source):
    """The words that text outside code shows."""
    source = re.sub(r"!\[[^\]]*\]\([^)]*\)", "", source)
    source = re.sub(r"\[([^\]]*)\]\([^)]*\)", r"\1", source)
    source = re.sub(r"\[([^\]]*)\]\[[^\]]*\]", r"\1", source)
    source = re.sub(r"<[^>]+>", "", source)
    source = re.sub(r"\*+|~~|(?<!\w)_+|_+(?!\w)", "", source)
    return re.sub(r"\\([!-/:-@\[-`{-~])", r"\1", source)


class Document:
    """A Markdown file read into blocks of text outside code, with the lines they start on,
    and its headings."""

    def __init__(self, text):
        self.lines = text.split("\n")
        self.blocks = []  # (first line number, text): paragraphs outside fenced code
        self.fences = []  # (first line number, lines): the lines inside fenced code
        self.headings = []  # (line number, level, text)
        self._read()
        self.anchors = set()
        occurrences = {}
        for _, _, text in self.headings:
            self.anchors.add(unique_slug(slug(heading_text(text)), occurrences))
        for _, text in self.blocks:
            self.anchors.update(HTML_ANCHOR.findall(without_code(text)))

    def _read(self):
        block, block_start, fence, fence_start, fence_lines = [], 0, None, 0, []
        for number, line in enumerate(self.lines, start=1):
            if fence:
                opened = FENCE.match(line)
                if opened and opened.group(1)[0] == fence[0] and len(opened.group(1)) >= len(fence) \
                        and not line.strip().lstrip(fence[0]):
                    self.fences.append((fence_start, fence_lines))
                    fence = None
                else:
                    fence_lines.append(line)
                continue
            opened = FENCE.match(line)
            if opened:
                self._end_block(block, block_start)
                block = []
                fence, fence_start, fence_lines = opened.group(1), number + 1, []
                continue
            heading = ATX_HEADING.match(line)
            underline = SETEXT_UNDERLINE.match(line)
            if heading:
                self._end_block(block, block_start)
                block = []
                self.headings.append((number, len(heading.group(1)), heading.group(2) or ""))
                self.blocks.append((number, heading.group(2) or ""))
            elif underline and len(block) == 1 and not re.match(r"^ {0,3}([-*+>|]|\d+[.)])", block[0]):
                self.headings.append((number - 1, 1 if underline.group(1)[0] == "=" else 2, block[0].strip()))
                self._end_block(block, block_start)
                block = []
            elif not line.strip():
                self._end_block(block, block_start)
                block = []
            else:
                if not block:
                    block_start = number
                block.append(line)
        self._end_block(block, block_start)
        if fence:
            self.fences.append((fence_start, fence_lines))

    def _end_block(self, block, start):
        if block:
            self.blocks.append((start, "\n".join(block)))

    def section(self, anchor):
        """The blocks and fenced lines under the heading with this anchor, up to the next
        heading of its level or above; None when no heading has it."""
        occurrences = {}
        for index, (number, level, text) in enumerate(self.headings):
            if unique_slug(slug(heading_text(text)), occurrences) == anchor:
                end = next((n for n, l, _ in self.headings[index + 1:] if l <= level), len(self.lines) + 1)
                return ([(n, t) for n, t in self.blocks if number < n < end],
                        [(n, f) for n, f in self.fences if number < n < end])
        return None


def unique_slug(base, occurrences):
    """GitHub's anchor for a heading whose plain anchor is base, after the headings that
    occurrences counts: a repeated anchor gets -1, -2 and so on."""
    result = base
    while result in occurrences:
        occurrences[base] += 1
        result = f"{base}-{occurrences[base]}"
    occurrences[result] = 0
    return result


def without_code(text):
    """The text with its code spans blanked out, line ends kept, so that offsets stay."""
    return CODE_SPAN.sub(lambda span: re.sub(r"[^\n]", " ", span.group(0)), text)


def links(text):
    """(offset, is picture, target) of every inline link and picture in text, pictures inside
    a link's text too."""
    found = []
    for link in INLINE_LINK.finditer(text):
        found.append((link.start(), link.group(1) == "!", link.group(3)))
        found.extend((link.start(2) + offset, picture, target)
                     for offset, picture, target in links(link.group(2)))
    return found


class Checker:
    def __init__(self, root):
        self.root = os.path.realpath(root)
        self.documents = {}
        self.faults = []

    def document(self, path):
        if path not in self.documents:
            with open(path, "rb") as file:
                content = file.read()
            try:
                text = content.decode("utf-8")
            except UnicodeDecodeError as error:
                self.fault(path, content.count(b"\n", 0, error.start) + 1, "not UTF-8, as GitHub reads it")
                text = content.decode("utf-8", errors="replace")
            self.documents[path] = Document(text)
        return self.documents[path]

    def markdown_files(self):
        for folder, folders, files in os.walk(self.root):
            folders[:] = sorted(name for name in folders if not name.startswith(".")
                                and not (folder == self.root and name in SKIPPED_FOLDERS)
                                and not os.path.exists(os.path.join(folder, name, "CMakeCache.txt")))
            for name in sorted(files):
                if name.endswith(".md"):
                    yield os.path.join(folder, name)

    def fault(self, path, line, message):
        self.faults.append(f"{os.path.relpath(path, self.root)}:{line}: {message}")

    def check_all(self):
        for path in self.markdown_files():
            self.check_links(path)
        self.check_commands(os.path.join(self.root, "README.md"))
        return self.faults

    def check_links(self, path):
        document = self.document(path)
        for start, text in document.blocks:
            plain = without_code(text)
            targets = links(plain)
            targets += [(m.start(), m.group(1).lower() == "img", m.group(3)) for m in HTML_LINK.finditer(plain)]
            targets += [(m.start(), False, m.group(2)) for m in LINK_DEFINITION.finditer(plain)]
            for offset, picture, target in targets:
                line = start + plain.count("\n", 0, offset)
                problem = self.target_problem(path, target.strip("<>"), picture)
                if problem:
                    self.fault(path, line, f"{'picture' if picture else 'link'} {target}: {problem}")

    def target_problem(self, path, target, picture):
        """What is wrong with a link or a picture of the file at path, or None."""
        if SCHEME.match(target):
            return None
        address, _, fragment = target.partition("#")
        address = urllib.parse.unquote(address.partition("?")[0])
        fragment = urllib.parse.unquote(fragment)
        if not address:
            if picture:
                return "a picture needs a file"
            resolved = path
        elif address.startswith("/"):
            resolved = os.path.normpath(os.path.join(self.root, address.lstrip("/")))
        else:
            resolved = os.path.normpath(os.path.join(os.path.dirname(path), address))
        if os.path.commonpath([self.root, os.path.realpath(resolved)]) != self.root:
            return "points outside the tree"
        if picture and not os.path.isfile(resolved):
            return "no such file"
        if not os.path.exists(resolved):
            return "no such file or folder"
        if not fragment:
            return None
        if not resolved.endswith(".md"):
            return None if os.path.isfile(resolved) and LINE_ANCHOR.match(fragment) else "not a Markdown file, so no headings"
        if fragment not in self.document(resolved).anchors:
            return f"no heading with the anchor #{fragment} in {os.path.relpath(resolved, self.root)}"
        return None

    def check_commands(self, readme):
        if not os.path.isfile(readme):
            self.fault(readme, 0, "no README.md")
            return
        section = self.document(readme).section(COMMANDS_SECTION)
        if section is None:
            self.fault(readme, 0, f"no heading with the anchor #{COMMANDS_SECTION}")
            return
        blocks, fences = section
        commands = []
        for start, lines in fences:
            for offset, line in enumerate(lines):
                words = line.split()
                if words and not words[0].startswith("#"):
                    commands.append((start + offset, words[0]))
        for start, text in blocks:
            for span in CODE_SPAN.finditer(text):
                words = span.group(2).split()
                if words and words[0].startswith("scripts/"):
                    commands.append((start + text.count("\n", 0, span.start()), words[0]))
        if not commands:
            self.fault(readme, 0, f"the section #{COMMANDS_SECTION} names no command")
        for line, command in commands:
            file = os.path.join(self.root, command)
            if not (os.path.isfile(file) and os.access(file, os.X_OK)):
                self.fault(readme, line, f"command {command}: no such executable file")


def main():
    if len(sys.argv) != 2 or not os.path.isdir(sys.argv[1]):
        sys.exit(__doc__)
    checker = Checker(sys.argv[1])
    faults = checker.check_all()
    for fault in faults:
        print(fault)
    if faults:
        sys.exit(f"FAIL: {len(faults)} broken {'reference' if len(faults) == 1 else 'references'}")
    print(f"{len(checker.documents)} Markdown files: every link, picture and command points at what exists")


if __name__ == "__main__":
    main()
