#pragma once

#include "hosts/word/wordvarapplication.h"

// LibreOffice Writer standing in for Word: what the program's Word mode and command line reach.

// LibreOffice (with Writer) is installed: the program can start an office itself.
bool WriterInstalled();
// An office runs that the program would connect to: one listening on the program's pipe, or the user's
// own office.
bool WriterRunning();

// The window's Word: the office listening on the program's pipe, else the user's running office (asked
// to accept on that pipe), else one the program starts (headless where it cannot show windows) and
// stops when the connection goes. The office's active document is Word's.
TDWordVarApplication::Connector WriterWindowConnector();

// The command line's Word: the same offices, the documents opened without windows, never following
// the user's active document, and closed unsaved when the connection goes.
TDWordVarApplication::Connector WriterDocumentConnector();
