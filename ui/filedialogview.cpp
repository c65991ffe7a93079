/*
 * Two helpers that reach into Qt's own file dialog through its children named "sidebar" and
 * "treeView"; a native dialog has no such children, so findChild finds nothing and they change
 * nothing.
 */
#include "ui/filedialogview.h"

#include <QFileDialog>
#include <QHeaderView>
#include <QListView>
#include <QTreeView>

void FitFileDialogColumns(QFileDialog* dialog) {
    // The places on the left show their names whole ("Компьютер").
    if (auto* sidebar = dialog->findChild<QListView*>(QStringLiteral("sidebar")))
        sidebar->setMinimumWidth(sidebar->sizeHintForColumn(0) + 2 * sidebar->frameWidth() + 8);
    auto* tree = dialog->findChild<QTreeView*>(QStringLiteral("treeView"));
    if (!tree || !tree->header())
        return;
    QHeaderView* header = tree->header();
    // With the last section no longer stretching, column 0 alone takes the spare width.
    header->setStretchLastSection(false);
    header->setSectionResizeMode(0, QHeaderView::Stretch);
    for (int column = 1; column < header->count(); ++column)
        header->setSectionResizeMode(column, QHeaderView::ResizeToContents);
}

void SetFileDialogLabels(QFileDialog* dialog) {
    // Read from the dialog, so the accept mode must be set before this call.
    const bool save = dialog->acceptMode() == QFileDialog::AcceptSave;
    dialog->setLabelText(QFileDialog::LookIn, QStringLiteral("папка"));
    dialog->setLabelText(QFileDialog::FileName, QStringLiteral("имя файла"));
    dialog->setLabelText(QFileDialog::FileType, QStringLiteral("тип файла"));
    dialog->setLabelText(QFileDialog::Accept, save ? QStringLiteral("Сохранить") : QStringLiteral("Открыть"));
    dialog->setLabelText(QFileDialog::Reject, QStringLiteral("Отмена"));
}
