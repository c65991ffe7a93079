/*
 * Decides what answers in Word mode. That depends on the TARV_WORD_SIMULATOR environment variable
 * and, in builds with TARV_WITH_WRITER, on whether LibreOffice Writer is installed or running.
 * Whenever the variable is set, even to an empty value, it wins: the simulated Word counts as
 * reachable and running, and Writer is not used. The connector functions return callables that do
 * their work only when the adapter connects. When nothing can stand in for Word, the fallback
 * connectors throw TDWordError with the text the user sees.
 */
#include "review/wordhost.h"

#include "hosts/word/sim/wordsimulator.h"
#include "hosts/word/worderror.h"

#include <QDir>

#ifdef TARV_WITH_WRITER
#include "hosts/writer/writerhost.h"
#endif

// Defined outside the anonymous namespace so that the header's extern declaration links to it.
const char* const kWordSimulatorVariable = "TARV_WORD_SIMULATOR";

namespace {

const QString kLinesPrefix = QStringLiteral("lines:");

} // namespace

bool WordIsWriter() {
#ifdef TARV_WITH_WRITER
    // An empty value still counts as set, so asking for the simulator always turns Writer off.
    return !qEnvironmentVariableIsSet(kWordSimulatorVariable) && WriterInstalled();
#else
    return false;
#endif
}

bool WordHostReachable() {
    return qEnvironmentVariableIsSet(kWordSimulatorVariable) || WordIsWriter();
}

// The simulator counts as running as soon as it is asked for; otherwise only a running office
// counts.
bool WordHostRunning() {
    if (qEnvironmentVariableIsSet(kWordSimulatorVariable))
        return true;
#ifdef TARV_WITH_WRITER
    return WriterRunning();
#else
    return false;
#endif
}

QString WordHostName() {
    if (WordIsWriter())
        return QStringLiteral("LibreOffice Writer");
    // This is reached only when Writer is not in use. Without the variable, plain "MS Word" is
    // returned, as in a build without Writer.
    if (qEnvironmentVariableIsSet(kWordSimulatorVariable))
        return QStringLiteral("MS Word (имитация)");
    return QStringLiteral("MS Word");
}

QString WordHostDescription() {
    if (!WordIsWriter())
        return QString();
    return QStringLiteral("Документы Word открываются в LibreOffice Writer: программа подключается к "
                          "запущенному офису или запускает его сама");
}

TDWordVarApplication::Connector WordSimulatorConnector(const QStringList& files) {
    // The file list is copied into the connector, so each new connection builds a fresh simulator
    // and loads the same files from disk again.
    return [files]() -> std::shared_ptr<TDWordOperations> {
        auto word = std::make_shared<TDWordSimulator>();
        for (const QString& f : files) {
            if (f.isEmpty())
                continue;
            const bool perLine = f.startsWith(kLinesPrefix);
            // "lines:a.txt" loads "a.txt" one paragraph per line; "a.txt" loads it as a plain text
            // file.
            const QString name = perLine ? f.mid(kLinesPrefix.size()) : f;
            word->AddDocument(TDWordSimDocument::Load(name, perLine));
        }
        return word;
    };
}

TDWordVarApplication::Connector WordConnectorFromEnvironment() {
    if (!qEnvironmentVariableIsSet(kWordSimulatorVariable)) {
#ifdef TARV_WITH_WRITER
        if (WordIsWriter())
            return WriterWindowConnector();
#endif
        // Even with no Word at all, a connector is returned; it fails only when the adapter calls
        // it.
        return []() -> std::shared_ptr<TDWordOperations> {
            throw TDWordError(QStringLiteral("MS Word недоступен на этой системе."));
        };
    }
    const QString value = qEnvironmentVariable(kWordSimulatorVariable);
    QStringList files;
    // "lines:" is a prefix, not a separator: join it back to the name that follows it.
    const QStringList parts = value.split(QDir::listSeparator(), Qt::SkipEmptyParts);
    // With ":" as the separator, "lines:a.txt:b.txt" splits into "lines", "a.txt" and "b.txt", and
    // this loop turns that into "lines:a.txt" and "b.txt". A trailing "lines" with nothing after
    // it stays as a file name.
    for (qsizetype i = 0; i < parts.size(); ++i) {
        if (parts[i] == QStringLiteral("lines") && i + 1 < parts.size()) {
            files << kLinesPrefix + parts[i + 1];
            ++i;
        } else {
            files << parts[i];
        }
    }
    return WordSimulatorConnector(files);
}

TDWordVarApplication::Connector WordDocumentConnector() {
#ifdef TARV_WITH_WRITER
    // Only installation is checked here, not a running office.
    if (WriterInstalled())
        return WriterDocumentConnector();
    return []() -> std::shared_ptr<TDWordOperations> {
        throw TDWordError(
            QStringLiteral("Документы Word открываются через LibreOffice Writer, а он не установлен "
                           "(пакет libreoffice-writer-nogui)"));
    };
#else
    return []() -> std::shared_ptr<TDWordOperations> {
        throw TDWordError(QStringLiteral("Документы Word открываются через LibreOffice Writer, а программа "
                                         "собрана без него (нужен пакет libreoffice-dev)"));
    };
#endif
}
