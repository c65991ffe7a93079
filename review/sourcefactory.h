#pragma once

#include "core/types.h"
#include "review/documentsource.h"

#include <QByteArray>

#include <functional>
#include <memory>
#include <optional>

// The document source of a kind chosen at start-up.
std::unique_ptr<TDDocumentSource> CreateDocumentSource(TDOleServer kind);

// Whether the command line opens a file in LibreOffice Writer (Word mode): a binary Word document (.doc)
// always, a .docx or .odt when throughOffice asks for the office; such documents are worked on one after
// another on the main thread.
bool OpensInOffice(const QString& name, bool throughOffice);

// The source of a document named on the command line (no window): see OpensInOffice; an IDML package or
// ICML file opens into the story host (InDesign and InCopy modes); everything else loads in file mode:
// "-" is plain text whose bytes standardInput gives, a file of a known type (fb2, htm/html, xml, txt, rtf;
// docx, odt, epub, fb2.zip) by its type, any other file as plain text. Throws TDError naming the file
// (also when it is too big for memory).
std::unique_ptr<TDDocumentSource> OpenSourceOfFile(const QString& name, bool throughOffice,
                                                   const std::function<QByteArray()>& standardInput);

// Whether a source of that kind can serve documents now (the start-up choice enables it).
bool DocumentSourceAvailable(TDOleServer kind);

// Whether the application of a mode runs now (Word: the office standing in for it, or the simulated
// Word), so that the start-up choice offers that mode first.
bool DocumentSourceRunning(TDOleServer kind);
// The caption of a mode's start-up choice, with its accelerator ("LibreOffice &Writer (вместо MS Word)").
QString SourceChoiceCaption(TDOleServer kind);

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
