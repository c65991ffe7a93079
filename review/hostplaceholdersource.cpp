/*
 * The actions that would need the unreachable host throw a TDError whose message says the mode
 * does not offer them.
 */
#include "review/hostplaceholdersource.h"

#include "core/error.h"

// Opening always fails here.
void TDHostPlaceholderSource::Open(const QString&, const std::function<void(qint64, qint64)>&) {
    throw TDError(QStringLiteral("Документы этого режима открываются в самом приложении."));
}

void TDHostPlaceholderSource::Analyse(TDWords2Replace&, TDWords2Replace&, TDContextEntries&,
                                      const TDRunOptions&, const TDDictionarySet&, TDRunControl&) {
    throw TDError(QStringLiteral("Анализ документа в этом режиме пока недоступен."));
}

TDReplaceReport TDHostPlaceholderSource::Replace(TDContextEntries&, const std::function<void(int, int)>&) {
    throw TDError(QStringLiteral("Замена в этом режиме пока недоступна."));
}
