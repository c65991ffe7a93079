#pragma once

#include <QString>
#include <QStringList>

#include <functional>

// A source whose documents are opened through the program ("Открыть", a drop, recent files).
class TDSourceOpening {
public:
    virtual ~TDSourceOpening() = default;

    // The file types of the open dialog, "Name (*.ext)" each, the first one selected.
    virtual QStringList OpenFilters() const { return {QStringLiteral("все файлы (*)")}; }
    // Whether a file of this name can be opened through the source.
    virtual bool CanOpen(const QString& fileName) const = 0;
    // Opens a document; throws TDError with the text to show, and then keeps the document it had.
    virtual void Open(const QString& fileName, const std::function<void(qint64, qint64)>& progress) = 0;
};
