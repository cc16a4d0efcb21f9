#!/usr/bin/env python3
"""The Markdown check against what GitHub does: the anchors it gives headings, what it takes
for a link or a picture, and which commands the README's "Two commands" section names."""
import os
import pathlib
import tempfile
import unittest

from markdown_links import Checker, heading_text, slug, unique_slug


def anchor(heading):
    return slug(heading_text(heading))


class Tree:
    """A scratch source tree: files by path, with their text."""

    def __init__(self, files, executables=()):
        self.folder = tempfile.TemporaryDirectory()
        self.root = pathlib.Path(self.folder.name)
        for path, text in files.items():
            (self.root / path).parent.mkdir(parents=True, exist_ok=True)
            if isinstance(text, bytes):
                (self.root / path).write_bytes(text)
            else:
                (self.root / path).write_text(text, encoding="utf-8")
        for path in executables:
            (self.root / path).parent.mkdir(parents=True, exist_ok=True)
            (self.root / path).write_text("#!/bin/sh\n")
            os.chmod(self.root / path, 0o755)

    def faults(self):
        try:
            return Checker(self.root).check_all()
        finally:
            self.folder.cleanup()


README = "# Tool\n\n## Two commands\n\n```sh\nscripts/run   # runs it\n```\n"


class HeadingAnchors(unittest.TestCase):
    def test_a_heading_s_anchor_is_its_shown_text_in_lower_case_without_punctuation(self):
        cases = [
            ("Two commands", "two-commands"),
            ("The `win32` build", "the-win32-build"),
            ("What the mosaic is, and is not", "what-the-mosaic-is-and-is-not"),
            ("Both builds: the 32-bit route", "both-builds-the-32-bit-route"),
            ("150 % and 200 %", "150--and-200-"),
            ("3840 × 2160", "3840--2160"),
            ("Windows' own — a dash", "windows-own--a-dash"),
            ("C++ *and* _emphasis_", "c-and-emphasis"),
            ("`m_value` and snake_case", "m_value-and-snake_case"),
            ("[Getting it](README.md) first", "getting-it-first"),
            ("Über Grüße", "über-grüße"),
            ("Привет non-latin 你好", "привет-non-latin-你好"),
            ("😄 emoji", "-emoji"),
        ]
        for heading, expected in cases:
            with self.subTest(heading=heading):
                self.assertEqual(anchor(heading), expected)

    def test_a_repeated_anchor_takes_the_next_free_number(self):
        occurrences = {}
        anchors = [unique_slug(anchor(heading), occurrences) for heading in ["Notes", "Notes", "Notes-1", "Notes"]]
        self.assertEqual(anchors, ["notes", "notes-1", "notes-1-1", "notes-2"])


class Links(unittest.TestCase):
    def test_each_broken_link_or_picture_is_named_and_every_sound_one_passes(self):
        # Each text of doc.md beside a file, a picture and a folder, and the fault it has, named
        # with the line of the text's last link.
        cases = [
            ("[a file](other.md)", None),
            ("[a heading](other.md#a-heading-of-its-own)", None),
            ("[a heading here](#this-document)", None),
            ("[a setext heading](other.md#underlined)", None),
            ("[the second of two](other.md#twice-1)", None),
            ("[a folder](pictures)", None),
            ("[a line of a file](tool.sh#L2)", None),
            ("[from the root](/other.md)", None),
            ("![a picture](pictures/shot.png)", None),
            ("[![a picture in a link](pictures/shot.png)](other.md)", None),
            ('<img src="pictures/shot.png" alt="">', None),
            ("[elsewhere](https://example.com/missing.md)", None),
            ("`[in code](missing.md)`", None),
            ("[spaced](<pictures/shot.png>)", None),
            ("[escaped](pictures/my%20shot.png)", None),
            ("[no file](missing.md)", "link missing.md: no such file or folder"),
            ("[no heading](other.md#missing)", "no heading with the anchor #missing in other.md"),
            ("[no heading here](#missing)", "no heading with the anchor #missing in doc.md"),
            ("[a third of two](other.md#twice-2)", "no heading with the anchor #twice-2"),
            ("[a heading of a file](tool.sh#usage)", "not a Markdown file"),
            ("![no picture](pictures/missing.png)", "picture pictures/missing.png: no such file"),
            ("![a folder for a picture](pictures)", "picture pictures: no such file"),
            ("[![no picture](pictures/missing.png)](other.md)", "picture pictures/missing.png"),
            ('<img src="pictures/missing.png">', "picture pictures/missing.png"),
            ("[by reference][ref]\n\n[ref]: missing.md", "link missing.md"),
            ("[outside](../outside.md)", "points outside the tree"),
        ]
        for line, fault in cases:
            with self.subTest(line=line):
                tree = Tree({"README.md": README, "doc.md": f"# This document\n\n{line}\n",
                             "other.md": "# A heading of its own\n\nUnderlined\n---\n\n## Twice\n\n## Twice\n",
                             "tool.sh": "one\ntwo\n", "pictures/shot.png": "", "pictures/my shot.png": ""},
                            executables=["scripts/run"])
                faults = tree.faults()
                if fault is None:
                    self.assertEqual(faults, [])
                else:
                    self.assertEqual(len(faults), 1, faults)
                    self.assertIn(fault, faults[0])
                    self.assertTrue(faults[0].startswith(f"doc.md:{3 + line.count(chr(10))}: "), faults[0])

    def test_code_is_no_link_however_it_is_written(self):
        text = ("# Code\n\n```sh\n[fenced](missing.md)\n```\n\n~~~~\n```\n[longer fence](missing.md)\n~~~~\n\n"
                "Across lines, `a span\n[that goes on](missing.md)` is code too.\n")
        self.assertEqual(Tree({"README.md": README, "doc.md": text}, executables=["scripts/run"]).faults(), [])

    def test_a_fault_names_the_line_a_link_starts_on(self):
        text = "# Lines\n\nA paragraph\nwhose link [runs\nover a line](missing.md).\n"
        faults = Tree({"README.md": README, "doc.md": text}, executables=["scripts/run"]).faults()
        self.assertEqual(len(faults), 1, faults)
        self.assertTrue(faults[0].startswith("doc.md:4: "), faults[0])

    def test_a_file_that_is_not_utf_8_is_named_with_its_line(self):
        tree = Tree({"README.md": README, "doc.md": b"# Notes\n\nA caf\xe9\n"}, executables=["scripts/run"])
        self.assertEqual(tree.faults(), ["doc.md:3: not UTF-8, as GitHub reads it"])

    def test_builds_and_packages_are_not_read(self):
        broken = "[no file](missing.md)\n"
        tree = Tree({"README.md": README, "build/notes.md": broken, "dist/notes.md": broken,
                     "elsewhere/CMakeCache.txt": "", "elsewhere/notes.md": broken, ".hidden/notes.md": broken,
                     "docs/notes.md": broken}, executables=["scripts/run"])
        self.assertEqual([fault.split(":")[0] for fault in tree.faults()], ["docs/notes.md"])


class Commands(unittest.TestCase):
    def test_each_command_of_the_section_must_be_an_executable_file(self):
        cases = [
            ("scripts/run", ["scripts/run"], None),
            ("scripts/run  # a comment\n\nscripts/test", ["scripts/run", "scripts/test"], None),
            ("scripts/run", [], "command scripts/run: no such executable file"),
            ("scripts/test", ["scripts/run"], "command scripts/test: no such executable file"),
        ]
        for commands, executables, fault in cases:
            with self.subTest(commands=commands, executables=executables):
                readme = f"# Tool\n\n## Two commands\n\n```sh\n{commands}\n```\n"
                faults = Tree({"README.md": readme}, executables).faults()
                self.assertEqual(faults, [] if fault is None else [f"README.md:6: {fault}"])

    def test_a_script_named_in_the_section_s_text_must_be_executable(self):
        readme = "# Tool\n\n## Two commands\n\n```sh\nscripts/run\n```\n\nThen `scripts/tour --fast` shows it.\n"
        tree = Tree({"README.md": readme, "scripts/tour": "not executable"}, executables=["scripts/run"])
        self.assertEqual(tree.faults(), ["README.md:9: command scripts/tour: no such executable file"])

    def test_commands_outside_the_section_are_not_checked(self):
        readme = README + "\n## Elsewhere\n\n```sh\nscripts/missing\n```\n"
        self.assertEqual(Tree({"README.md": readme}, executables=["scripts/run"]).faults(), [])

    def test_a_readme_without_the_section_or_its_commands_fails(self):
        cases = [
            ("# Tool\n\n## Three commands\n\n```sh\nscripts/run\n```\n", "no heading with the anchor #two-commands"),
            ("# Tool\n\n## Two commands\n\nNone yet.\n\n## Next\n\n```sh\nscripts/run\n```\n", "names no command"),
        ]
        for readme, fault in cases:
            with self.subTest(fault=fault):
                faults = Tree({"README.md": readme}, executables=["scripts/run"]).faults()
                self.assertEqual(len(faults), 1, faults)
                self.assertIn(fault, faults[0])


if __name__ == "__main__":
    unittest.main()
