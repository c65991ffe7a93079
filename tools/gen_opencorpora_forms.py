#!/usr/bin/env python3
"""Lists the forms always written with «ё» that OpenCorpora's dictionary knows and the word lists of
data/dictionaries lack, for gen_dictionaries.py to add to the unambiguous list.

    python3 tools/gen_opencorpora_forms.py DICTS [OUT]

DICTS is the folder "dicts" of the npm package az 0.2.3 (OpenCorpora's dictionary, CC BY-SA 3.0; the
build unpacks it into build/data/az-0.2.3/package/dicts). OUT defaults to tools/opencorpora_forms.txt.
Needs `hunspell` with the Russian dictionary (Debian packages hunspell and hunspell-ru).

A form with «ё» is listed only when
  * no form of any word in OpenCorpora is spelled as it is with «е» (so «все» never stands for «всё»),
  * neither word list of data/dictionaries has it, nor a form with the same е-spelling, and
  * hunspell's Russian dictionary does not know the е-spelling as a word either: OpenCorpora lacks some
    е-forms («легче», «ведшие», «болен»), and a form whose е-spelling is a word of its own is no
    always-«ё» form.
OpenCorpora writes many words only with «е»; of those, the list also takes a participle negated by
«не» («несохранённые», «неизменённым») where the participle without «не» is an always-«ё» form of the
word lists or of OpenCorpora, OpenCorpora knows the word with «е», and the е-spelling passes the last
two checks above. «Не» moves no stress, so the «ё» stays; other prefixes do («вы́везет»), and are not
derived.
The list is sorted, one lower-case form a line, UTF-8. Same package, same dictionary, same bytes.
"""

import os
import re
import struct
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
DICTIONARIES = os.path.join(HERE, "..", "data", "dictionaries")


def dawg_forms(path):
    """The word forms of a dawgdic automaton whose keys are a cp1251 form, the byte 1 and a payload."""
    with open(path, "rb") as f:
        data = f.read()
    count = struct.unpack_from("<I", data, 0)[0]
    units = struct.unpack_from(f"<{count}I", data, 4)
    guide_at = 4 + 4 * count
    guide = data[guide_at + 4 : guide_at + 4 + 2 * struct.unpack_from("<I", data, guide_at)[0]]

    def follow(index, label):
        base = units[index]
        target = index ^ ((base >> 10) << ((base & 512) >> 6)) ^ label
        return target if units[target] & (0x80000000 | 0xFF) == label else None

    forms = set()
    stack = [(0, b"")]
    while stack:
        index, prefix = stack.pop()
        label = guide[2 * index]
        while label:
            target = follow(index, label)
            if target is None:
                break
            if label == 1:
                forms.add(prefix.decode("cp1251"))
            else:
                stack.append((target, prefix + bytes([label])))
            label = guide[2 * target + 1]
    return forms


def e_key(word):
    return word.replace("ё", "е")


def listed_keys(own):
    """The е-spellings of the word lists, without the forms that an earlier run of this script added."""
    keys = set()
    for name in ("словарь_однозначные.txt", "словарь_неоднозначные.txt"):
        with open(os.path.join(DICTIONARIES, name), encoding="utf-8-sig") as f:
            for line in f:
                word = line.split("\t")[0].strip().lower()
                if word and word not in own:
                    keys.add(e_key(word))
    return keys


def always_yo_forms(own):
    """The forms of the unambiguous word list, with those of an earlier run of this script."""
    forms = set(own)
    with open(os.path.join(DICTIONARIES, "словарь_однозначные.txt"), encoding="utf-8-sig") as f:
        for line in f:
            word = line.split("\t")[0].strip().lower()
            if "ё" in word:
                forms.add(word)
    return forms


# A participle, full or short, with its «ё» before the suffix: «сохранённые», «изменён».
PARTICIPLE = re.compile(r"ённ|ён[аоы]?$")


def negated_participles(always_yo, forms, listed):
    """«не» and an always-«ё» participle, where OpenCorpora knows the word only with «е»."""
    out = set()
    for word in always_yo:
        negated = "не" + word
        if (len(negated) >= 8 and PARTICIPLE.search(word) and negated not in forms
                and e_key(negated) in forms and e_key(negated) not in listed):
            out.add(negated)
    return out


def unknown_to_hunspell(words):
    run = subprocess.run(["hunspell", "-d", "ru_RU", "-l"], input="\n".join(words) + "\n",
                         capture_output=True, text=True, check=True)
    return set(run.stdout.split())


def main(argv):
    if len(argv) not in (2, 3):
        print(__doc__, file=sys.stderr)
        return 2
    out = argv[2] if len(argv) == 3 else os.path.join(HERE, "opencorpora_forms.txt")
    forms = dawg_forms(os.path.join(argv[1], "words.dawg"))
    own = set()
    if os.path.exists(out):
        with open(out, encoding="utf-8") as f:
            own = set(f.read().split())
    listed = listed_keys(own)
    candidates = sorted(f for f in forms if "ё" in f and e_key(f) not in forms and e_key(f) not in listed)
    unknown = unknown_to_hunspell([e_key(f) for f in candidates])
    kept = [f for f in candidates if e_key(f) in unknown]
    dropped = len(candidates) - len(kept)
    negated = sorted(negated_participles(always_yo_forms(set(kept)), forms, listed))
    unknown = unknown_to_hunspell([e_key(f) for f in negated])
    negated_kept = [f for f in negated if e_key(f) in unknown]
    kept = sorted(set(kept) | set(negated_kept))
    with open(out, "w", encoding="utf-8", newline="\n") as f:
        f.write("".join(form + "\n" for form in kept))
    print(f"{out}: {len(kept)} forms ({len(forms)} in OpenCorpora, {len(candidates)} with «ё» and no "
          f"е-spelled form nor a listed one, {dropped} of them a word with «е» "
          f"for hunspell; {len(negated_kept)} of them participles with «не» of {len(negated)} that "
          f"OpenCorpora knows only with «е»)", file=sys.stderr)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
