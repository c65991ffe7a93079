#pragma once

#include <QString>
#include <QStringList>

class QWidget;

// A file to choose: what the window asks of a file dialog.
struct TDFileChoice {
    bool Save = false;   // a name to write (else an existing file to read)
    QString Title;       // the dialog's title (empty: the system's)
    QString Folder;      // where the dialog starts
    QString FileName;    // the name offered first
    QStringList Filters; // "Name (*.ext)" entries, the first one selected
};

// Shows the file dialog of a choice over parent: the chosen name, or an empty text for Cancel.
QString ChooseFileInDialog(QWidget* parent, const TDFileChoice& choice);
