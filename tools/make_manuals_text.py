#!/usr/bin/env python3
"""Builds tests/data/eval/manuals.txt, a second text for `tarv-cli eval`: Russian instructions and
explanatory prose, where the novel of the corpus is fiction.

    python3 tools/make_manuals_text.py [--debs DIR] [OUT]

Sources (both GPL, both written in Russian with «ё» set by their authors):
  * gtypist     — ru.typ, the Russian touch-typing course by Dmitry Rutsky (GPL-3+): the
                  explanations, lesson titles and the speed tests (drills of letter groups and
                  menus are left out);
  * doublecmd-help-ru — the Russian help of Double Commander by Alexander Koblov and others
                  (GPL-2+): the HTML pages, without those that are mostly code or lists of names.

DIR holds the two .deb files; without --debs they are fetched with `apt-get download` into a
temporary folder. OUT defaults to tests/data/eval/manuals.txt. The text is UTF-8, one paragraph a
line (LF); a paragraph that has occurred before is written once.

The truth is corrected where the sources left «е» for «ё» (CORRECTIONS below: each wrong form,
as a whole word, becomes the right one; the script fails if one no longer occurs), and paragraphs
that name the letter «ё» on its own are left out: a single letter is no word that can be restored.
«все»/«всё» were checked by hand, occurrence by occurrence, and needed no correction.
Same packages, same bytes.
"""

import glob
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from evaltext import LETTER, LONE_YO, TextOfHtml, clean, corrected, main  # noqa: E402

PACKAGES = {"gtypist": "2.9.5-3+b1", "doublecmd-help-ru": "1.0.10-1"}

HELP_DIR = "usr/share/doublecmd/doc/ru"
HELP_SKIPPED = {  # mostly code, option names or link lists
    "about.html",
    "cm_options.html",
    "commandline.html",
    "configxml.html",
    "index.html",
    "lua.html",
    "variables.html",
}
COURSE = "usr/share/gtypist/ru.typ"

# Words that the sources write with «е» where «ё» belongs (all of them forms that are always
# written with «ё»), and three typos of the sources.
CORRECTIONS = [
    ("включен", "включён"),
    ("включенной", "включённой"),
    ("включенном", "включённом"),
    ("отключенном", "отключённом"),
    ("отключенными", "отключёнными"),
    ("звездочкой", "звёздочкой"),
    ("совпадет", "совпадёт"),
    ("темного", "тёмного"),
    ("учета", "учёта"),
    ("учетом", "учётом"),
    ("подсчетом", "подсчётом"),
    ("займет", "займёт"),
    ("создается", "создаётся"),
    ("путем", "путём"),
    ("еще", "ещё"),
    ("начнем", "начнём"),
    ("вперед", "вперёд"),
    ("дает", "даёт"),
    ("идет", "идёт"),
    ("обрек", "обрёк"),
    ("землею", "землёю"),
    ("неопредёленное", "неопределённое"),
    ("ёще", "ещё"),
    ("добъётесь", "добьётесь"),
]

HAS_CYRILLIC = re.compile(f"[{LETTER}]")


def html_paragraphs(path):
    parser = TextOfHtml()
    with open(path, encoding="utf-8") as f:
        parser.feed(f.read())
    return [clean(p) for p in "".join(parser.parts).split("\n")]


def course_paragraphs(path):
    """Text of the T:, I:, B: and S: commands of a gtypist script and their " :" lines; an empty
    continuation line ends a paragraph."""
    paragraphs = []
    current = []
    keep = False

    def flush():
        if current:
            paragraphs.append(clean(" ".join(current)))
        current.clear()

    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.rstrip("\n")
            if len(line) >= 2 and line[1] == ":" and line[0] != " ":
                flush()
                keep = line[0] in "TIBS"
                body = line[2:]
            elif line.startswith(" :"):
                body = line[2:]
            else:
                flush()
                keep = False
                continue
            if not keep:
                continue
            if not body.strip():
                flush()
                continue
            current.append(body)
    flush()
    return paragraphs


def build(root):
    paragraphs = course_paragraphs(os.path.join(root, COURSE))
    for page in sorted(glob.glob(os.path.join(root, HELP_DIR, "*.html"))):
        if os.path.basename(page) not in HELP_SKIPPED:
            paragraphs += html_paragraphs(page)

    seen = set()
    kept = []
    for p in paragraphs:
        if not HAS_CYRILLIC.search(p) or LONE_YO.search(p) or p in seen:
            continue
        seen.add(p)
        kept.append(p)
    return corrected("\n".join(kept) + "\n", CORRECTIONS)


if __name__ == "__main__":
    main(sys.argv[1:], PACKAGES, os.path.join("tests", "data", "eval", "manuals.txt"), build)
