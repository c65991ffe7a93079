#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <memory>

class TDDocumentSource;

// Helpers shared by the commands of tarv-cli.

// Writes a line to standard error / text to standard output, as UTF-8 (into the file's output when
// the calling thread collects one, see TDFileOutput).
void PrintErr(const QString& s);
void PrintOut(const QString& s);

// Plain text of the file name ("-": standard input), decided as DecodeText does; throws TDError when
// the encoding cannot be told.
QString DecodePlainText(const QByteArray& bytes, const QString& name);

// The bytes of a file, or of standard input for "-", at most TDFileSource::kMaxFileSize of them; throws
// TDError naming the file (or saying it is a folder, or too large).
QByteArray ReadInput(const QString& name);

// Writes bytes to standard output; throws TDError with the system's reason when they cannot be
// written (a full device).
void WriteOut(QByteArrayView bytes);

// Throws TDError when output names the file that standard input reads from.
void RefuseOutputThatIsStdin(const QString& output);

// Throws TDError when output names the file input (a document or a list the command reads): what a
// command reads is never written over. "-" names no file.
void RefuseOutputOverInput(const QString& output, const QString& input);

// Loads the process-wide dictionaries from folder, or from the default folder when it is empty. A
// folder that is given must hold the unambiguous dictionary: otherwise a TDError. Warnings of the
// analysis (a rule skipped for an occurrence) go to standard error.
void LoadDictionariesFrom(QString folder);

// The most candidate words a document may hold: each becomes an occurrence in memory. The
// environment variable TARV_CLI_MAX_OCCURRENCES lowers it (for tests).
constexpr qsizetype kMaxOccurrences = 10000000;
qsizetype MaxOccurrences();
// The number of words of lines that the loaded dictionaries know as candidates, counted up to one
// more than stopAfter.
qsizetype CountCandidates(const QStringList& lines, qsizetype stopAfter);

// The source of the document a command works on (OpenSourceOfFile; "-" reads standard input). A
// document of file mode with more candidate words than MaxOccurrences is refused with a TDError naming
// it; a note of its load (an XML declaration that names another encoding than the bytes are in) goes to
// standard error. Call after LoadDictionariesFrom.
std::unique_ptr<TDDocumentSource> LoadSource(const QString& name, bool throughOffice = false);
