#include "ui/savecommand.h"

#include "documents/document.h"
#include "documents/documentsaving.h"
#include "review/reviewsession.h"
#include "ui/mainstatusbar.h"
#include "ui/messageboxes.h"
#include "ui/saveasdialog.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>

void TDSaveCommand::Run() {
    TDReviewSession& session = *c.Session;
    if (!session.Source().CanSave())
        return;
    TDDocument* document = session.Source().Document();
    // A host document, and a package (docx, odt, epub, fb2.zip) that keeps its own type and encodings.
    if (!document || document->PackageKind() != TDPackageKind::None) {
        SaveHostDocument();
        return;
    }
    fEncoding = document->FileEncoding();
    const TDSaveChoice choice = TDSaveAsDialog::Choose(document->FileName(), document->FileTypeOpened(),
                                                       document->FileEncoding(), c.Folder(), c.Window);
    if (!choice.Accepted)
        return;
    fEncoding = choice.Encoding;
    const QString target = choice.TargetFileName;
    // The opened file stays as it was: the document is always written to a new file.
    if (QFileInfo(target).absoluteFilePath() == QFileInfo(document->FileName()).absoluteFilePath()) {
        c.Messages->Warn(
            QStringLiteral("«%1» — это открытый документ; исправленный текст записывается в новый "
                           "файл. Выберите другое имя.")
                .arg(QDir::toNativeSeparators(target)));
        return;
    }
    const TDSavePlan plan = NewStyleSavePlan(document->FileEncoding(), fEncoding, choice.TypeIndex);
    if (!c.Messages->RunReported([&] { SaveDocument(*document, target, plan); }))
        return;
    session.SetDocumentChanged(false);
    c.Status->SetInfo(QStringLiteral("сохранено: %1").arg(QDir::toNativeSeparators(target)));
}

void TDSaveCommand::SaveHostDocument() {
    TDDocumentSource& source = c.Session->Source();
    TDFileChoice choice;
    choice.Save = true;
    choice.Title = QStringLiteral("Сохранить как...");
    choice.FileName = source.DefaultSaveName();
    choice.Folder = QFileInfo(choice.FileName).absolutePath();
    choice.Filters = source.SaveFilters();
    const QString target = c.ChooseFile(choice);
    if (target.isEmpty())
        return;
    // The office may take a while over a big document: the busy cursor and the status say it works.
    c.Status->SetInfo(QStringLiteral("сохранение: %1...").arg(QDir::toNativeSeparators(target)));
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    const bool saved = c.Messages->RunReported([&] { source.SaveAs(target); });
    QApplication::restoreOverrideCursor();
    c.Status->SetInfo(QString());
    if (!saved)
        return;
    c.Session->SetDocumentChanged(false);
    c.Status->SetInfo(QStringLiteral("сохранено: %1").arg(QDir::toNativeSeparators(target)));
}
