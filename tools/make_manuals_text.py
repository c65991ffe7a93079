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
import html.parser
import os
import re
import subprocess
import sys
import tempfile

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

LETTER = "а-яёА-ЯЁ"
LONE_YO = re.compile(f"(?<![{LETTER}])[ёЁ](?![{LETTER}])")
HAS_CYRILLIC = re.compile(f"[{LETTER}]")

BLOCK_TAGS = {
    "p", "div", "br", "li", "h1", "h2", "h3", "h4", "h5", "h6", "td", "th", "tr", "pre", "table",
    "ul", "ol", "dt", "dd", "title", "blockquote", "hr",
}
HIDDEN_TAGS = {"script", "style", "head"}


class TextOfHtml(html.parser.HTMLParser):
    """The text of an HTML page, a line break at every block element."""

    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.parts = []
        self.hidden = 0

    def handle_starttag(self, tag, attrs):
        if tag in HIDDEN_TAGS:
            self.hidden += 1
        if tag in BLOCK_TAGS:
            self.parts.append("\n")

    def handle_endtag(self, tag):
        if tag in HIDDEN_TAGS:
            self.hidden -= 1
        if tag in BLOCK_TAGS:
            self.parts.append("\n")

    def handle_data(self, data):
        if not self.hidden:
            self.parts.append(data)


def clean(text):
    return re.sub(r"\s+", " ", text).strip()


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


def fetch_debs(folder):
    names = [f"{name}={version}" for name, version in PACKAGES.items()]
    subprocess.run(["apt-get", "download", *names], cwd=folder, check=True)


def unpack(debs, into):
    for name in PACKAGES:
        found = sorted(glob.glob(os.path.join(debs, f"{name}_*.deb")))
        if not found:
            sys.exit(f"no {name}_*.deb in {debs}")
        deb = found[-1]
        version = os.path.basename(deb).split("_")[1].replace("%2b", "+")
        if version != PACKAGES[name]:
            print(f"warning: {name} {version}, the text was made from {PACKAGES[name]}", file=sys.stderr)
        subprocess.run(["dpkg-deb", "-x", deb, into], check=True)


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
    text = "\n".join(kept) + "\n"

    for wrong, right in CORRECTIONS:
        pattern = re.compile(f"(?<![{LETTER}])({wrong}|{wrong.capitalize()})(?![{LETTER}])")
        text, n = pattern.subn(lambda m: right if m.group(1)[0].islower() else right.capitalize(), text)
        if n == 0:
            sys.exit(f"the correction «{wrong}» → «{right}» found nothing")
    return text


def main(argv):
    args = list(argv)
    debs = None
    if "--debs" in args:
        i = args.index("--debs")
        debs = args[i + 1]
        del args[i : i + 2]
    out = args[0] if args else os.path.join("tests", "data", "eval", "manuals.txt")
    with tempfile.TemporaryDirectory() as tmp:
        if debs is None:
            debs = os.path.join(tmp, "debs")
            os.mkdir(debs)
            fetch_debs(debs)
        root = os.path.join(tmp, "root")
        unpack(debs, root)
        text = build(root)
    with open(out, "w", encoding="utf-8", newline="\n") as f:
        f.write(text)
    words = re.findall(f"[{LETTER}]+", text)
    print(f"{out}: {len(text.encode('utf-8'))} bytes, {len(words)} words, "
          f"{sum(1 for w in words if 'ё' in w.lower())} with ё", file=sys.stderr)


if __name__ == "__main__":
    main(sys.argv[1:])
