#pragma once

#include "core/types.h"
#include "review/documentsource.h"

#include <memory>
#include <optional>

// The document source of a kind chosen at start-up.
std::unique_ptr<TDDocumentSource> CreateDocumentSource(TDOleServer kind);

// Whether a source of that kind can serve documents now (the start-up choice enables it).
bool DocumentSourceAvailable(TDOleServer kind);

// The name of a mode as the start-up choice shows it ("Adobe InDesign", "LibreOffice Writer (вместо MS
// Word)").
QString SourceKindName(TDOleServer kind);
// What a mode reads and who reads it, for the hint under its choice ("материалы InCopy, файлы ICML
// (*.icml): программа читает их сама").
QString SourceKindHint(TDOleServer kind);
// The mode that reads a file of this name: file mode first, then InDesign, InCopy and Word; none when no
// mode does.
std::optional<TDOleServer> SourceKindOfFile(const QString& fileName);
// What the user is told when the mode of the run does not open fileName: what the file is, which mode
// reads it and how to reach that mode; "Неизвестный тип файла" when no mode reads it.
QString CannotOpenMessage(TDOleServer kind, const QString& fileName);
// What "Анализ текста" says without a document: that none is open, and how to open one in this mode.
QString NoDocumentMessage(TDOleServer kind);
