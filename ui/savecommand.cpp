#include "ui/savecommand.h"

#include "review/filedetails.h"
#include "review/reviewsession.h"
#include "review/saverequest.h"
#include "ui/mainstatusbar.h"
#include "ui/messageboxes.h"
#include "ui/saveasdialog.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>

void TDSaveCommand::Run() {
    TDReviewSession& session = *c.Session;
    TDDocumentSource& source = session.Source();
    if (!source.CanSave())
        return;
    const TDFileDetails* document = source.FileDetails();
    // A host document, and a package (docx, odt, epub, fb2.zip) that keeps its own type and encodings.
    if (!document || document->IsPackage()) {
        SaveHostDocument();
        return;
    }
    fEncoding = document->FileEncoding();
    const TDSaveChoice choice = TDSaveAsDialog::Choose(source.FileName(), document->FileType(),
                                                       document->FileEncoding(), c.Folder(), c.Window);
    if (!choice.Accepted)
        return;
    fEncoding = choice.Encoding;
    const QString target = choice.TargetFileName;
    // The source refuses the opened file: the document is always written to a new file.
    TDSaveRequest request;
    request.FileName = target;
    request.Encoding = fEncoding;
    request.TypeIndex = choice.TypeIndex;
    if (!c.Messages->RunReported([&] { source.SaveAs(request); }))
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
    TDSaveRequest request;
    request.FileName = target;
    const bool saved = c.Messages->RunReported([&] { source.SaveAs(request); });
    QApplication::restoreOverrideCursor();
    c.Status->SetInfo(QString());
    if (!saved)
        return;
    c.Session->SetDocumentChanged(false);
    c.Status->SetInfo(QStringLiteral("сохранено: %1").arg(QDir::toNativeSeparators(target)));
}
