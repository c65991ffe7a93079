#include "documents/filereplacer.h"

#include "core/contextentries.h"
#include "core/contextentry.h"
#include "core/orderings.h"
#include "documents/document.h"
#include "plaintext/linereplacer.h"

int TDFileReplacer::Replace(TDDocument& document, TDContextEntries& entries) {
    fChanged = 0;
    fLettersWritten = 0;
    fSkipped = 0;
    entries.Sort(CompareEntriesByPosition);
    TDRtfDocument* rtf = document.RtfDocument();
    TDPackageDocument* package = document.Package();
    TDLineReplacer replacer;
    replacer.OnProgress = OnProgress;
    replacer.OnLetter = [&](const TDContextEntry&, int line, qsizetype pos, QChar letter) {
        // The line list of an RTF document is its paragraphs, so the same place is patched there.
        if (rtf)
            rtf->SetChar(line, pos, letter);
        // The lines of an office document or e-book are its paragraphs: the letter goes into its part.
        if (package)
            package->SetChar(line, pos, letter);
        ++fLettersWritten;
    };
    // The letters are patched in place: ё and е have the same length, so nothing moves.
    TDCommonFile& list = document.CommonFile();
    fChanged = replacer.Replace(list.Lines(), entries, [&list](int line, qsizetype pos, QChar letter) {
        list.SetChar(line, pos, letter);
    });
    fSkipped = replacer.Skipped();
    return fChanged;
}
