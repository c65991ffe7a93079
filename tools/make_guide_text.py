#!/usr/bin/env python3
"""Builds tests/data/eval/guide.txt, a third text for `tarv-cli eval`: technical guides (policies,
procedures and explanations for a software project), where the novel of the corpus is fiction and
manuals.txt is instructions for users.

    python3 tools/make_guide_text.py [--debs DIR] [OUT]

Sources (both GPL-2+, both translated into Russian with «ё» set by their translators):
  * developers-reference-ru — the Russian Debian Developer's Reference (© 1997–2023 Christian
                  Schwarz, Adam Di Carlo, Raphaël Hertzog, Andreas Barth, Lucas Nussbaum, Hideki
                  Yamane, Holger Levsen): the chapter pages, without the one-page edition, the
                  contents and the search page;
  * maint-guide-ru — the Russian Debian New Maintainers' Guide (© 1998–2015 Josip Rodin, Osamu
                  Aoki, Craig Small, Raphaël Hertzog): the chapter pages, without the contents.
Code blocks and navigation are left out.

DIR holds the two .deb files; without --debs it is fetched with `apt-get download` into a temporary
folder. OUT defaults to tests/data/eval/guide.txt. The text is UTF-8, one paragraph a line (LF); a
paragraph that has occurred before is written once, and a paragraph is kept only when most of its
letters are Cyrillic (commands, file names and English quotations are left out).

The truth is corrected where the source left «е» for «ё» (CORRECTIONS below: each wrong form, as a
whole word, becomes the right one; the script fails if one no longer occurs).
Same package, same bytes.
"""

import glob
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from evaltext import LETTER, LONE_YO, TextOfHtml, clean, corrected, main  # noqa: E402

PACKAGES = {"developers-reference-ru": "12.18", "maint-guide-ru": "1.2.53"}
PAGES = [  # folder, pages left out
    ("usr/share/developers-reference/ru", {"developers-reference.html", "index.html", "search.html"}),
    ("usr/share/doc/maint-guide-ru/html", {"index.ru.html"}),
]

# Words that the source writes with «е» where «ё» belongs (forms always written with «ё»).
CORRECTIONS = [
    ("отчет", "отчёт"),
    ("нелегким", "нелёгким"),
    ("еще", "ещё"),
    ("серьезно", "серьёзно"),
    ("серьезные", "серьёзные"),
    ("отвернуты", "отвёрнуты"),
    ("создает", "создаёт"),
]

CYRILLIC = re.compile(f"[{LETTER}]")
LATIN = re.compile("[A-Za-z]")


class TextOfGuide(TextOfHtml):
    """The text of a page without its code blocks and navigation."""

    def __init__(self):
        super().__init__()
        self.code = 0
        self.stack = []

    def handle_starttag(self, tag, attrs):
        classes = dict(attrs).get("class") or ""
        if tag in ("pre", "nav") or (tag == "div" and ("highlight" in classes or "sphinxsidebar" in classes)):
            self.code += 1
            self.hidden += 1
            self.stack.append(tag)
        elif self.code and tag == self.stack[-1]:
            self.code += 1
            self.hidden += 1
            self.stack.append(tag)
        super().handle_starttag(tag, attrs)

    def handle_endtag(self, tag):
        if self.code and tag == self.stack[-1]:
            self.code -= 1
            self.hidden -= 1
            self.stack.pop()
        super().handle_endtag(tag)


def page_paragraphs(path):
    parser = TextOfGuide()
    with open(path, encoding="utf-8") as f:
        parser.feed(f.read())
    return [clean(p.replace("¶", "")) for p in "".join(parser.parts).split("\n")]


def mostly_russian(p):
    return len(CYRILLIC.findall(p)) > 2 * len(LATIN.findall(p)) and len(CYRILLIC.findall(p)) >= 20


# Paragraphs left out by their opening words: rules for naming other software and a packaging
# walk-through that add no «ё» of their own.
LEFT_OUT = ("Указания на названия любых других пакетов", "Если вы настроили файл debian/watch")


def build(root):
    paragraphs = []
    for folder, skipped in PAGES:
        for page in sorted(glob.glob(os.path.join(root, folder, "*.html"))):
            if os.path.basename(page) not in skipped:
                paragraphs += page_paragraphs(page)

    seen = set()
    kept = []
    for p in paragraphs:
        if not mostly_russian(p) or LONE_YO.search(p) or p in seen or p.startswith(LEFT_OUT):
            continue
        seen.add(p)
        kept.append(p)
    return corrected("\n".join(kept) + "\n", CORRECTIONS)


if __name__ == "__main__":
    main(sys.argv[1:], PACKAGES, os.path.join("tests", "data", "eval", "guide.txt"), build)
