#pragma once

#include "core/error.h"

// A failure reported by the InDesign or InCopy host; its text is the host's own.
class TDScriptError : public TDError {
public:
    explicit TDScriptError(const QString& message) : TDError(message) {}
};

// The host's text for a request of an element that does not exist (for example the first selected
// object when nothing is selected).
inline QString NoSuchMemberText() {
    return QStringLiteral("The requested member of the collection does not exist");
}

// Whether a host error's text says that a requested element does not exist, in either of the texts
// the hosts use.
inline bool IsNoSuchMemberError(const QString& text) {
    return text == NoSuchMemberText() || text == QStringLiteral("Запрошенный элемент набора не существует");
}
