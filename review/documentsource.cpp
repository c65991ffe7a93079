#include "review/documentsource.h"

QString TDDocumentSource::PreviousText(const TDContextEntry&) const {
    return QString();
}

void TDDocumentSource::ShowOccurrence(const TDContextEntry&) {}

void TDDocumentSource::ReadYoInDoc(const TDContextEntries&) {}

bool TDDocumentSource::FindText(const QString&) {
    return false;
}
