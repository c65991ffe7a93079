#pragma once

#include <QString>

// A source that looks up a text in its document again ("Найти снова").
class TDSourceFindAgain {
public:
    virtual ~TDSourceFindAgain() = default;

    // Looks the text up; false when it is not found.
    virtual bool FindText(const QString& text) = 0;
};
