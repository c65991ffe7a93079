#pragma once

#include <QString>

// A source whose document lives in a host application (Word, Writer, InDesign, InCopy) rather than in
// a file the program reads as text: the window connects to it, follows its active document and shows
// the word and paragraph counts of a run.
class TDSourceHost {
public:
    virtual ~TDSourceHost() = default;

    // Connects to the host when the window is created; returns the message to show when that fails (the
    // program goes on without a document). A host that needs no connection returns nothing.
    virtual QString Connect() { return QString(); }
    // What the window shows while Connect runs, when the connection can take a while (an office that
    // starts); empty when it is instant. Connect may then run on another thread while the window waits.
    virtual QString ConnectingText() const { return QString(); }
    // The application that holds the document ("LibreOffice Writer"); empty when the program reads the
    // document's file itself.
    virtual QString HostName() const { return QString(); }
    // Whether the host's documents hold text apart from their main text (table cells, footnotes) that a
    // run takes in only when asked (TDRunOptions::SearchAllText).
    virtual bool HasTablesAndNotes() const { return false; }
    // The program became active again: the host's document may have changed.
    virtual void Synchronise() {}
};
