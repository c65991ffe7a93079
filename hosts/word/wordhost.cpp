/*
 * Provides the adapter's Word connectors on this platform. When TARV_WORD_SIMULATOR is set, its
 * value is split into file names and becomes a connector that builds a simulated Word from them.
 * Otherwise the connector throws Word's "not available" error.
 */
#include "hosts/word/wordhost.h"

#include "hosts/word/worderror.h"
#include "hosts/word/wordsimulator.h"

#include <QDir>

const char* const kWordSimulatorVariable = "TARV_WORD_SIMULATOR";

namespace {

const QString kLinesPrefix = QStringLiteral("lines:");

} // namespace

bool WordHostReachable() {
    return qEnvironmentVariableIsSet(kWordSimulatorVariable);
}

TDWordVarApplication::Connector WordSimulatorConnector(const QStringList& files) {
    // Loading happens each time the connector is called, so an unreadable file fails the
    // connection, not this setup. Each added document becomes active, leaving the last one active.
    return [files]() -> std::shared_ptr<TDWordOperations> {
        auto word = std::make_shared<TDWordSimulator>();
        for (const QString& f : files) {
            if (f.isEmpty())
                continue;
            const bool perLine = f.startsWith(kLinesPrefix);
            const QString name = perLine ? f.mid(kLinesPrefix.size()) : f;
            word->AddDocument(TDWordSimDocument::Load(name, perLine));
        }
        return word;
    };
}

TDWordVarApplication::Connector WordConnectorFromEnvironment() {
    if (!WordHostReachable()) {
        // The failure is deferred to the connect call.
        return []() -> std::shared_ptr<TDWordOperations> {
            throw TDWordError(QStringLiteral("MS Word недоступен на этой системе."));
        };
    }
    const QString value = qEnvironmentVariable(kWordSimulatorVariable);
    QStringList files;
    // "lines:" is a prefix, not a separator: join it back to the name that follows it.
    const QStringList parts = value.split(QDir::listSeparator(), Qt::SkipEmptyParts);
    for (qsizetype i = 0; i < parts.size(); ++i) {
        // For "x.txt:lines:a.txt", the parts x.txt, lines and a.txt become x.txt and lines:a.txt;
        // a final "lines" with nothing after it stays a plain name.
        if (parts[i] == QStringLiteral("lines") && i + 1 < parts.size()) {
            files << kLinesPrefix + parts[i + 1];
            ++i;
        } else {
            files << parts[i];
        }
    }
    return WordSimulatorConnector(files);
}
