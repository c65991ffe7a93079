#pragma once

#include <QString>
#include <QStringList>

// What an office lost writing a new copy of a document the program also reads itself (.docx, .odt): the
// copy is read back and set against the original. Every difference but «е» and «ё» swapped at the same
// place is a loss: parts of the package the copy lacks (web settings, styles with effects, thumbnails,
// pictures), paragraphs, spaces at the ends of paragraphs, no-break spaces, other text. Returns one
// line per loss, in Russian; empty when nothing was lost or the original is not such a document.
QStringList LostInOfficeCopy(const QString& original, const QString& copy);
