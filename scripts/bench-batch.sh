#!/bin/sh
# Times `tarv-cli apply` over 20 copies of the corpus novel in one call against 20 separate calls, in
# turn (RUNS pairs), and checks that every file the one call writes is byte-identical to its own call's.
# Usage: scripts/bench-batch.sh [TARV_CLI] [NOVEL] [RUNS]
set -eu
cli=${1:-build-release/bin/tarv-cli}
novel=${2:-${TARV_CORPUS:-../shared/corpus/novel.e.txt}}
runs=${3:-5}
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
mkdir "$dir/one" "$dir/each"
for i in $(seq -w 1 20); do
    cp "$novel" "$dir/one/novel$i.txt"
    cp "$novel" "$dir/each/novel$i.txt"
done
for r in $(seq "$runs"); do
    /usr/bin/time -f "one call:  %e s wall, %U s user, %S s sys" "$cli" apply "$dir"/one/novel??.txt 2>&1 >/dev/null |
        tail -n 1
    /usr/bin/time -f "20 calls:  %e s wall, %U s user, %S s sys" sh -c \
        "for f in '$dir'/each/novel??.txt; do '$cli' apply \"\$f\" 2>/dev/null; done" 2>&1 | tail -n 1
done
for i in $(seq -w 1 20); do
    cmp "$dir/one/novel$i (ё).txt" "$dir/each/novel$i (ё).txt"
done
echo "the 20 files of the one call are byte-identical to those of the 20 calls"
