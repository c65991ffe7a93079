#include "review/documentsource.h"

#include "core/error.h"

QString TDDocumentSource::PreviousText(const TDContextEntry&) const {
    return QString();
}

void TDDocumentSource::ReadYoInDoc(const TDContextEntries&) {}

void TDDocumentSource::SaveAs(const TDSaveRequest&) {
    throw TDError(QStringLiteral("Этот документ сохраняется в своём приложении."));
}
