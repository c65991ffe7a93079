#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (AddressSanitizer + UBSan) and runs each for SECONDS
# seconds (default 30) on its seed corpus. A longer run of one target:
#   bash fuzz/run.sh 3600 fuzz_rules
# Each target first replays its seed corpus once: a seed that fails is a regression, and the exit
# code is not 0. Then it explores for SECONDS. Findings (crash-*, leak-*, timeout-*, oom-*) land in
# build-fuzz/findings/TARGET/ and are printed; they make the exit code not 0 too, unless
# TARV_FUZZ_FINDINGS=report is set (CI: a new finding of a time-boxed exploration is reported with its
# input, while the replay of the seeds gates).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
seconds="${1:-30}"
shift || true
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=(fuzz_rtf fuzz_documents fuzz_replacementlist fuzz_dictionaries fuzz_dictimage fuzz_rules fuzz_settings
                                     fuzz_docx fuzz_odt fuzz_epub fuzz_fb2zip fuzz_storyfile fuzz_greptranslator
                                     fuzz_wordwildcards fuzz_storylist)

"$root/scripts/install-deps.sh"
if ! command -v clang++ >/dev/null || ! ls /usr/lib/llvm-*/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a >/dev/null 2>&1; then
  echo "Installing clang and its fuzzer runtime"
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends clang libclang-rt-dev >/dev/null
fi

build="$root/build-fuzz"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
      -DTARV_FUZZ=ON -DTARV_BUILD_TESTS=OFF -DTARV_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" --target "${targets[@]}" -j"$(nproc)"

# Seed corpora: the project's own documents, dictionaries and rules, in each target's form.
seeds="$build/seeds"
rm -rf "$seeds"
mkdir -p "$seeds"
prefixed() { # prefixed BYTE FILE OUT: the file with one byte before it (the target's choice)
  { printf "\\x$1"; cat "$2"; } >"$3"
}
mkdir -p "$seeds/fuzz_rtf" "$seeds/fuzz_documents" "$seeds/fuzz_replacementlist" \
         "$seeds/fuzz_dictionaries" "$seeds/fuzz_dictimage" "$seeds/fuzz_rules" "$seeds/fuzz_settings"
n=0
for f in "$root"/tests/data/rtf/*.rtf "$root"/tests/data/documents/*.rtf "$root"/data/samples/*.rtf; do
  cp "$f" "$seeds/fuzz_rtf/$((n++)).rtf"
done
for f in "$root"/tests/data/documents/* "$root"/data/samples/*; do
  [ -f "$f" ] || continue
  case "$f" in
    *.fb2) byte=00 ;; *.htm|*.html) byte=01 ;; *.xml) byte=02 ;; *.txt) byte=03 ;; *.rtf) byte=04 ;; *) byte=05 ;;
  esac
  prefixed "$byte" "$f" "$seeds/fuzz_documents/$((n++))"
  prefixed "1$((${byte#0} % 6))" "$f" "$seeds/fuzz_documents/$((n++))" # with «ё»-words searched
done
for f in "$root"/tests/data/dicts/* "$root"/tests/data/documents/dicts/* "$root"/data/dictionaries/*.txt; do
  case "$f" in
    *неоднозначные*) byte=01 ;; *морфология*) byte=02 ;; *) byte=00 ;;
  esac
  { printf "\\x$byte"; head -c 4096 "$f"; } >"$seeds/fuzz_dictionaries/$((n++))"
  { printf '\x01'; head -c 4096 "$f"; } >"$seeds/fuzz_dictimage/$((n++))"
  { printf '\x02\x02\x30\x00\xff\x40\x00\x00'; head -c 2048 "$f"; } >"$seeds/fuzz_dictimage/$((n++))"
done
sample="$root/data/samples/sample.txt"
for f in "$root"/tests/data/rules/*.txt "$root"/data/dictionaries/словарь_уточнения.txt; do
  { head -c 8192 "$f"; printf '\0'; cat "$sample"; } >"$seeds/fuzz_rules/$((n++))"
done
cp "$root"/fuzz/seeds/replacementlist/* "$seeds/fuzz_replacementlist/"
# The packages: their main text parts, and the FB2 samples for the zipped FB2.
for t in docx odt epub; do
  mkdir -p "$seeds/fuzz_$t"
  cp "$root"/fuzz/seeds/$t/* "$seeds/fuzz_$t/"
done
mkdir -p "$seeds/fuzz_fb2zip"
for f in "$root"/tests/data/documents/*.fb2 "$root"/data/samples/*.fb2 "$root"/fuzz/seeds/fb2zip/*; do
  [ -f "$f" ] && cp "$f" "$seeds/fuzz_fb2zip/$((n++)).fb2"
done
cp "$root"/fuzz/seeds/settings/* "$seeds/fuzz_settings/"
# InCopy files and InDesign stories, written here: a byte 00 (ICML) or 01 (the story part of an IDML
# package) before each.
mkdir -p "$seeds/fuzz_storyfile" "$seeds/fuzz_greptranslator" "$seeds/fuzz_wordwildcards"
story() { # story BODY: the story element with paragraphs BODY
  printf '<Story Self="u1"><StoryPreference/>%s</Story>' "$1"
}
para() { # para TEXT [REST]: one paragraph of one text run, then REST inside it
  printf '<ParagraphStyleRange AppliedParagraphStyle="ParagraphStyle/Body"><CharacterStyleRange><Content>%s</Content></CharacterStyleRange>%s</ParagraphStyleRange>' "$1" "${2:-}"
}
icml_head='<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<?aid SnippetType="InCopyInterchange"?>
<Document DOMVersion="8.0">'
idml_head='<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<idPkg:Story xmlns:idPkg="http://ns.adobe.com/AdobeInDesign/idml/1.0/packaging" DOMVersion="8.0">'
bodies=(
  "$(para 'Мы еще раз увидели елку &amp; все' '<Br />')$(para 'Второй абзац: «еще» и Елки.')"
  "$(para 'дом')<CharacterStyleRange><Footnote><ParagraphStyleRange><CharacterStyleRange><Content>Сноска: еще елка</Content></CharacterStyleRange></ParagraphStyleRange></Footnote></CharacterStyleRange>$(para 'и все')"
  "$(para 'До таблицы еще')<CharacterStyleRange><Table><Cell><ParagraphStyleRange><CharacterStyleRange><Content>Елка</Content></CharacterStyleRange></ParagraphStyleRange></Cell></Table></CharacterStyleRange>"
  "$(para '<![CDATA[еще]]> &#1077;ще е&#x301;')"
)
for body in "${bodies[@]}"; do
  { printf '\x00'; printf '%s\n' "$icml_head"; story "$body"; printf '\n</Document>\n'; } >"$seeds/fuzz_storyfile/$((n++))"
  { printf '\x01'; printf '%s\n' "$idml_head"; story "$body"; printf '\n</idPkg:Story>\n'; } >"$seeds/fuzz_storyfile/$((n++))"
done
# Lists of the story modes (a byte 00 InDesign, 01 InCopy before each): the project's lists, and one
# whose occurrences stand in stories, paragraphs and characters.
mkdir -p "$seeds/fuzz_storylist"
for f in "$root"/fuzz/seeds/replacementlist/*; do
  prefixed 00 "$f" "$seeds/fuzz_storylist/$((n++))"
done
{ printf '\x01'
  printf 'еще\t1\t2\r\nещё|1|0|1|777|0|3|ещё|0|0|2|5\r\nМы \r\n раз\r\nМы \r\n раз увидели\r\n'
  printf 'Ещё|0|1|1|777|0|1|Ещё|0|0|0|1\r\n\r\n увидели\r\n\r\n увидели ^p все\r\n'
  printf 'все\t2\t1\r\nвсё|2|0|1|0|0|9|всё|0|0|1|12\r\nи \r\n равно\r\nи \r\n равно\r\n'
} | iconv -f utf-8 -t cp1251 >"$seeds/fuzz_storylist/$((n++))" 2>/dev/null || true
# Grep patterns and Word find texts, each with a text to search after a NUL; a find text starts with
# its mode (0 wildcards, 1 plain, 2 plain whole words).
text='Мы еще раз увидели зелёную елку, и все — [равно] (пришли) 12 раз.'
for g in '(\<[\l\u]*)[еЕ]([\l\u]*)' '\<все\>' '(?i)ВСЕ~=~_[[:alpha:]]+' '(?#[)\<все' '(?x) \< а # [ комментарий' \
         '\Q[\E\n~"' '[]\l~S]+' '(?<=е)\u{2,}?'; do
  { printf '%s\0%s' "$g" "$text"; } >"$seeds/fuzz_greptranslator/$((n++))"
done
for w in '0<[еЕ]*>' '0[!а-я]@' '0(ел)(ка)' '0?{2;4}' '0^p^t^0150^u0451' '1еще^?' '2все' '1^^^#^$' '0\[*\]'; do
  { printf "\\x0${w:0:1}"; printf '%s\0%s' "${w:1}" "$text"; } >"$seeds/fuzz_wordwildcards/$((n++))"
done

status=0
found=0
for t in "${targets[@]}"; do
  corpus="$build/corpus/$t"
  findings="$build/findings/$t"
  mkdir -p "$corpus" "$findings"
  echo "== $t: the seeds"
  if ! (cd "$findings" && "$build/bin/$t" -runs=0 -timeout=20 -rss_limit_mb=4096 "$seeds/$t" \
          2>"$findings/seeds.txt"); then
    status=1
    echo "$t fails on a seed:"
    grep -E "^(==|SUMMARY|fuzz check failed|artifact_prefix|Test unit written)" "$findings/seeds.txt" | head -20 || true
    continue
  fi
  echo "== $t: ${seconds} s"
  if ! (cd "$findings" && "$build/bin/$t" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=4096 \
          -max_len=65536 -print_final_stats=1 "$corpus" "$seeds/$t" 2>"$findings/log.txt"); then
    found=1
    echo "$t found something:"
    grep -E "^(==|SUMMARY|fuzz check failed|artifact_prefix|Test unit written)" "$findings/log.txt" | head -20 || true
  fi
  grep -E "stat::number_of_executed_units|Done [0-9]+ runs" "$findings/log.txt" | tail -2 || true
done
if [ "$found" -ne 0 ]; then
  echo "Findings are in $build/findings/ (inputs and logs)."
  [ "${TARV_FUZZ_FINDINGS:-}" = "report" ] || status=1
fi
exit $status
