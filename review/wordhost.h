#pragma once

#include "hosts/word/wordvarapplication.h"

#include <QStringList>

// Word on this platform. Word itself does not run here: LibreOffice Writer stands in for it where the
// program is built with it and LibreOffice is installed (see hosts/writer/writerhost.h). The simulated
// Word stands in instead when the environment variable TARV_WORD_SIMULATOR is set (a demonstration,
// tests). Its value lists the plain-text files the simulated Word has open at start, separated by the
// path-list separator (":"); a name starting with "lines:" is read one paragraph per line (as the corpus
// files are written); an empty value starts it with no document.

// The name of the environment variable.
extern const char* const kWordSimulatorVariable;

// Word can be reached (for the start-up choice): the simulated Word is asked for, or LibreOffice Writer
// is installed (the program can start it).
bool WordHostReachable();
// Word runs now (the start-up choice's default): the simulated Word is asked for, or an office runs.
bool WordHostRunning();
// LibreOffice Writer is what Word mode works with here: built in and installed, and no simulated Word
// asked for.
bool WordIsWriter();
// What answers in Word mode here: "LibreOffice Writer", "MS Word (имитация)" for the simulated Word, else
// "MS Word".
QString WordHostName();
// What the user should know about Word mode here: that LibreOffice Writer stands in for Word; empty
// where it does not.
QString WordHostDescription();

// The connector for the adapter: the simulated Word when asked for, else LibreOffice Writer (the running
// office, or one the program starts), otherwise one that fails with Word's "not available" text.
TDWordVarApplication::Connector WordConnectorFromEnvironment();

// The connector for documents the program opens itself without a window (the command line): LibreOffice
// Writer with hidden documents, closed when the connection goes; it fails with a text naming what is
// missing where Writer is not there.
TDWordVarApplication::Connector WordDocumentConnector();

// A connector that starts a simulated Word with the given files open (the last one active). A file
// that cannot be read makes the connection fail with the host's text.
TDWordVarApplication::Connector WordSimulatorConnector(const QStringList& files);
