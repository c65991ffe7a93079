#include "ui/qttranslations.h"

#include <QCoreApplication>
#include <QHash>
#include <QLibraryInfo>
#include <QTranslator>

namespace {

const char* const kTranslatorName = "tarv_qt_translation";

// The texts of Qt's dialogs that the shipped Russian translation lacks, and the names of keys that menus
// show beside their commands (in English even there): asked before that translation.
class TDMissingQtTexts : public QTranslator {
public:
    using QTranslator::QTranslator;

    QString translate(const char* context, const char* sourceText, const char* disambiguation,
                      int n) const override {
        Q_UNUSED(disambiguation);
        Q_UNUSED(n);
        static const QHash<QByteArray, QString> texts = {
            {"QAbstractFileIconProvider|Folder", QStringLiteral("Папка")},
            {"QAbstractFileIconProvider|Drive", QStringLiteral("Диск")},
            {"QAbstractFileIconProvider|Shortcut", QStringLiteral("Ярлык")},
            {"QShortcut|Return", QStringLiteral("Ввод")},
            {"QShortcut|Enter", QStringLiteral("Ввод")},
            {"QShortcut|Ins", QStringLiteral("Insert")},
            {"QShortcut|Del", QStringLiteral("Delete")},
            {"QShortcut|Esc", QStringLiteral("Esc")},
        };
        return texts.value(QByteArray(context) + '|' + sourceText);
    }

    bool isEmpty() const override { return false; }
};

} // namespace

bool InstallQtTranslations(QCoreApplication* app, const QString& folder) {
    const QString where = folder.isEmpty() ? QLibraryInfo::path(QLibraryInfo::TranslationsPath) : folder;
    auto* qt = new QTranslator(app);
    qt->setObjectName(QString::fromLatin1(kTranslatorName));
    const bool found = qt->load(QStringLiteral("qtbase_ru"), where) && app->installTranslator(qt);
    if (!found)
        delete qt;
    // Installed last, it is asked first; what it lacks goes on to Qt's own translation.
    auto* missing = new TDMissingQtTexts(app);
    missing->setObjectName(QString::fromLatin1(kTranslatorName));
    app->installTranslator(missing);
    return found;
}

void RemoveQtTranslations(QCoreApplication* app) {
    for (QTranslator* t :
         app->findChildren<QTranslator*>(QString::fromLatin1(kTranslatorName), Qt::FindDirectChildrenOnly)) {
        QCoreApplication::removeTranslator(t);
        delete t;
    }
}
