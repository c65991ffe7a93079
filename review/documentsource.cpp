/*
 * Default SaveAs: a source that saves nowhere itself always throws.
 */
#include "review/documentsource.h"

#include "core/error.h"

void TDDocumentSource::SaveAs(const TDSaveRequest&) {
    throw TDError(QStringLiteral("Этот документ сохраняется в своём приложении."));
}
