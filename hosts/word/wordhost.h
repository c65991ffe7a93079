#pragma once

#include "hosts/word/wordvarapplication.h"

#include <QStringList>

// Word on this platform. Word itself does not run here; the simulated Word stands in for it when the
// environment variable TARV_WORD_SIMULATOR is set (a demonstration). Its value lists the plain-text
// files the simulated Word has open at start, separated by the path-list separator (":"); a name
// starting with "lines:" is read one paragraph per line (as the corpus files are written); an empty
// value starts it with no document.

// The name of the environment variable.
extern const char* const kWordSimulatorVariable;

// Word can be reached (for the start-up choice): the simulated Word is asked for.
bool WordHostReachable();

// The connector for the adapter: the simulated Word when asked for, otherwise one that fails with
// Word's "not available" text.
TDWordVarApplication::Connector WordConnectorFromEnvironment();

// A connector that starts a simulated Word with the given files open (the last one active). A file
// that cannot be read makes the connection fail with the host's text.
TDWordVarApplication::Connector WordSimulatorConnector(const QStringList& files);
