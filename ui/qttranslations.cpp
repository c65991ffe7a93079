#include "ui/qttranslations.h"

#include <QCoreApplication>
#include <QHash>
#include <QLibraryInfo>
#include <QTranslator>

namespace {

const char* const kTranslatorName = "tarv_qt_translation";

// The texts of Qt's dialogs that the shipped Russian translation lacks.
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
        };
        return texts.value(QByteArray(context) + '|' + sourceText);
    }

    bool isEmpty() const override { return false; }
};

} // namespace

bool InstallQtTranslations(QCoreApplication* app, const QString& folder) {
    const QString where = folder.isEmpty() ? QLibraryInfo::path(QLibraryInfo::TranslationsPath) : folder;
    auto* missing = new TDMissingQtTexts(app);
    missing->setObjectName(QString::fromLatin1(kTranslatorName));
    app->installTranslator(missing);
    auto* qt = new QTranslator(app);
    qt->setObjectName(QString::fromLatin1(kTranslatorName));
    if (!qt->load(QStringLiteral("qtbase_ru"), where) || !app->installTranslator(qt)) {
        delete qt;
        return false;
    }
    return true;
}

void RemoveQtTranslations(QCoreApplication* app) {
    for (QTranslator* t :
         app->findChildren<QTranslator*>(QString::fromLatin1(kTranslatorName), Qt::FindDirectChildrenOnly)) {
        QCoreApplication::removeTranslator(t);
        delete t;
    }
}
