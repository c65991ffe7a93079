#include "ui/filechoice.h"

#include "ui/filedialogview.h"

#include <QFileDialog>

QString ChooseFileInDialog(QWidget* parent, const TDFileChoice& choice) {
    QFileDialog dialog(parent, choice.Title, choice.Folder, choice.Filters.join(QStringLiteral(";;")));
    dialog.setAcceptMode(choice.Save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(choice.Save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    // A save looks like the save dialog of text files (Qt's own dialog, the same labels); an open
    // keeps the desktop's dialog where there is one.
    if (choice.Save)
        dialog.setOption(QFileDialog::DontUseNativeDialog);
    SetFileDialogLabels(&dialog);
    if (!choice.FileName.isEmpty())
        dialog.selectFile(choice.FileName);
    FitFileDialogColumns(&dialog);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().first();
}
