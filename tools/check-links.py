#!/usr/bin/env python3
"""Checks the relative links of Markdown pages: every linked file must exist, and every #anchor
must name a heading of the page it points into, by GitHub's rules. Run by `make test-docs` on
README.md and docs/, and by ports/desktop/check.sh on the installed documentation folder; see
--help."""

import argparse
import os
import re
import sys
import unicodedata
import urllib.parse

USAGE = """\
usage: tools/check-links.py [--root DIR] PATH...

PATH is a Markdown file, or a folder whose *.md files are all read. For every relative link
in them (inline links and images, reference definitions, and href or src in HTML tags), it
fails when
  - the linked file or folder does not exist, seen from the linking page;
  - the link leaves DIR (default: the current folder), or is an absolute path;
  - its #anchor names no heading of the linked Markdown page (or of the page itself for a
    bare #anchor), or points into a file that is not Markdown.
Links with a scheme (https:, mailto:) are not followed: there is no network here. Code spans
and fenced code blocks hold no links.

Anchors follow GitHub: a heading's text without its inline markup (backticks, emphasis,
link brackets, HTML tags), in lower case, with every character other than letters, marks,
digits, spaces, hyphens and underscores dropped, and each space turned into a hyphen; the
second heading with the same anchor gets -1, the third -2. An HTML id= or name= is an anchor
as well.

Prints one line per broken link (FILE:LINE: ...) and exits 1 if there is any; exits 0 with a
count otherwise, 2 on a usage error."""

FENCE = re.compile(r"^ {0,3}(`{3,}|~{3,})")
ATX = re.compile(r"^ {0,3}(#{1,6})(?:[ \t]+(.*?))?(?:[ \t]+#+)?[ \t]*$")
SETEXT = re.compile(r"^ {0,3}(=+|-+)[ \t]*$")
CODE_SPAN = re.compile(r"(`+)(.+?)\1")
# [text](target) and ![alt](target); the target may sit in <...> and carry a "title".
INLINE = re.compile(r"!?\[(?:[^\[\]]|\[[^\[\]]*\])*\]\(\s*(<[^>]*>|[^\s()]*(?:\([^\s()]*\)[^\s()]*)*)"
                    r"(?:\s+(?:\"[^\"]*\"|'[^']*'|\([^)]*\)))?\s*\)")
REFERENCE = re.compile(r"^ {0,3}\[[^\]]+\]:\s*(<[^>]*>|\S+)")
HTML_LINK = re.compile(r"<(?:a|img)\b[^>]*?\b(?:href|src)\s*=\s*[\"']([^\"']*)[\"']", re.I)
HTML_ID = re.compile(r"<[a-z][^>]*?\b(?:id|name)\s*=\s*[\"']([^\"']*)[\"']", re.I)
SCHEME = re.compile(r"^[A-Za-z][A-Za-z0-9+.-]*:")


def prose_lines(text):
    """The lines outside fenced code blocks, as (line number, line)."""
    fence = None
    for number, line in enumerate(text.split("\n"), 1):
        opened = FENCE.match(line)
        if fence is None:
            if opened:
                fence = opened.group(1)
                continue
            yield number, line
        elif opened and opened.group(1)[0] == fence[0] and len(opened.group(1)) >= len(fence) \
                and line.strip() == opened.group(1):
            fence = None


def heading_text(raw):
    """A heading as GitHub shows it: code spans keep their content, the rest loses its markup."""
    parts = []
    last = 0
    for span in CODE_SPAN.finditer(raw):
        parts.append(strip_markup(raw[last:span.start()]))
        parts.append(span.group(2).strip())
        last = span.end()
    parts.append(strip_markup(raw[last:]))
    return "".join(parts)


def strip_markup(text):
    text = re.sub(r"<[^>]+>", "", text)                      # HTML tags
    text = re.sub(r"!?\[([^\]]*)\]\([^)]*\)", r"\1", text)   # links and images: their text
    text = re.sub(r"!?\[([^\]]*)\]\[[^\]]*\]", r"\1", text)
    text = text.replace("*", "")
    # Underscores that open or close emphasis; those inside a word stay.
    return re.sub(r"(?<![^\W_])_+|_+(?![^\W_])", "", text)


def slug(text):
    kept = []
    for ch in text.lower():
        if ch in " -" or unicodedata.category(ch)[0] in "LMN" or unicodedata.category(ch) == "Pc":
            kept.append(ch)
    return "".join(kept).replace(" ", "-")


def anchors_of(text):
    """Every anchor a Markdown page has: its headings' slugs and its HTML ids."""
    found = set()
    seen = {}
    previous = None
    for _, line in prose_lines(text):
        for anchor in HTML_ID.findall(line):
            found.add(anchor)
        atx = ATX.match(line)
        setext = SETEXT.match(line)
        title = None
        if atx:
            title = atx.group(2) or ""
        elif setext and previous is not None and previous.strip() and not ATX.match(previous):
            title = previous.strip()
        previous = line
        if title is None:
            continue
        base = slug(heading_text(title.strip()))
        count = seen.get(base, 0)
        seen[base] = count + 1
        found.add(base if count == 0 else "%s-%d" % (base, count))
    return found


def links_of(text):
    """Every link target of a page, as (line number, target)."""
    for number, line in prose_lines(text):
        line = CODE_SPAN.sub(lambda span: " " * len(span.group(0)), line)
        reference = REFERENCE.match(line)
        if reference:
            yield number, reference.group(1)
            continue
        for match in INLINE.finditer(line):
            yield number, match.group(1)
        for target in HTML_LINK.findall(line):
            yield number, target


def markdown_files(paths):
    for path in paths:
        if os.path.isdir(path):
            for folder, dirs, files in os.walk(path):
                dirs.sort()
                for name in sorted(files):
                    if name.endswith(".md"):
                        yield os.path.join(folder, name)
        else:
            yield path


def main(argv):
    parser = argparse.ArgumentParser(add_help=False, usage=argparse.SUPPRESS)
    parser.add_argument("--help", action="store_true")
    parser.add_argument("--root", default=".")
    parser.add_argument("paths", nargs="*")
    try:
        args = parser.parse_args(argv)
    except SystemExit:
        print(USAGE, file=sys.stderr)
        return 2
    if args.help:
        print(USAGE)
        return 0
    if not args.paths:
        print(USAGE, file=sys.stderr)
        return 2
    root = os.path.realpath(args.root)
    anchors = {}

    def anchors_in(path):
        if path not in anchors:
            with open(path, encoding="utf-8") as page:
                anchors[path] = anchors_of(page.read())
        return anchors[path]

    broken = checked = pages = 0
    for page in markdown_files(args.paths):
        if not os.path.isfile(page):
            print("%s: no such file" % page)
            broken += 1
            continue
        pages += 1
        with open(page, encoding="utf-8") as source:
            text = source.read()
        for number, target in links_of(text):
            target = target.strip("<>")
            if not target or target.startswith("//") or SCHEME.match(target):
                continue
            checked += 1
            path, _, anchor = target.partition("#")
            path = urllib.parse.unquote(path)
            problem = None
            if path.startswith("/"):
                problem = "an absolute path; link relative to the page"
            else:
                linked = os.path.normpath(os.path.join(os.path.dirname(page), path)) if path else page
                real = os.path.realpath(linked)
                if os.path.commonpath([root, real]) != root:
                    problem = "leaves %s" % args.root
                elif not os.path.exists(linked):
                    problem = "no file %s" % linked
                elif anchor and not linked.endswith(".md"):
                    problem = "an anchor into %s, which is not a Markdown page" % linked
                elif anchor and urllib.parse.unquote(anchor) not in anchors_in(linked):
                    problem = "no heading in %s has the anchor #%s" % (linked, anchor)
            if problem:
                print("%s:%d: %s: %s" % (page, number, target, problem))
                broken += 1
    if broken:
        print("%d broken link(s)" % broken)
        return 1
    print("%d relative links in %d pages, all found" % (checked, pages))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
