"""What the builders of the evaluation texts share (tools/make_manuals_text.py,
tools/make_guide_text.py): the Debian packages they read, fetched with `apt-get download` or taken
from a folder; the text of HTML pages; the corrections of the truth; and the command line

    python3 tools/make_….py [--debs DIR] [OUT]

that writes the text as UTF-8, one paragraph a line (LF).
"""

import glob
import html.parser
import os
import re
import subprocess
import sys
import tempfile

LETTER = "а-яёА-ЯЁ"
LONE_YO = re.compile(f"(?<![{LETTER}])[ёЁ](?![{LETTER}])")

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


def fetch_debs(packages, folder):
    names = [f"{name}={version}" for name, version in packages.items()]
    subprocess.run(["apt-get", "download", *names], cwd=folder, check=True)


def unpack(packages, debs, into):
    for name in packages:
        found = sorted(glob.glob(os.path.join(debs, f"{name}_*.deb")))
        if not found:
            sys.exit(f"no {name}_*.deb in {debs}")
        deb = found[-1]
        version = os.path.basename(deb).split("_")[1].replace("%2b", "+")
        if version != packages[name]:
            print(f"warning: {name} {version}, the text was made from {packages[name]}", file=sys.stderr)
        subprocess.run(["dpkg-deb", "-x", deb, into], check=True)


def corrected(text, corrections):
    """The text with each wrong form, as a whole word (and capitalised), made the right one; exits when
    a correction finds nothing."""
    for wrong, right in corrections:
        pattern = re.compile(f"(?<![{LETTER}])({wrong}|{wrong.capitalize()})(?![{LETTER}])")
        text, n = pattern.subn(lambda m: right if m.group(1)[0].islower() else right.capitalize(), text)
        if n == 0:
            sys.exit(f"the correction «{wrong}» → «{right}» found nothing")
    return text


def main(argv, packages, default_out, build):
    """The command line: the packages unpacked into a temporary folder, build(root) gives the text,
    written to OUT (default_out without one)."""
    args = list(argv)
    debs = None
    if "--debs" in args:
        i = args.index("--debs")
        debs = args[i + 1]
        del args[i : i + 2]
    out = args[0] if args else default_out
    with tempfile.TemporaryDirectory() as tmp:
        if debs is None:
            debs = os.path.join(tmp, "debs")
            os.mkdir(debs)
            fetch_debs(packages, debs)
        root = os.path.join(tmp, "root")
        unpack(packages, debs, root)
        text = build(root)
    with open(out, "w", encoding="utf-8", newline="\n") as f:
        f.write(text)
    words = re.findall(f"[{LETTER}]+", text)
    print(f"{out}: {len(text.encode('utf-8'))} bytes, {len(words)} words, "
          f"{sum(1 for w in words if 'ё' in w.lower())} with ё", file=sys.stderr)
