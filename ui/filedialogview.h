#pragma once

class QFileDialog;

// Qt's own file dialog shows its detail columns (size, type, date) as wide as their contents, so that
// no size is cut ("816…tes"), and its places with their whole names; the name column takes the rest.
// Does nothing to a native dialog.
void FitFileDialogColumns(QFileDialog* dialog);

// Qt's own file dialog with the program's Russian labels, the same in every dialog of its kind: "папка",
// "имя файла", "тип файла", "Сохранить" or "Открыть" by its accept mode, "Отмена". Set the accept mode
// first. Does nothing to a native dialog.
void SetFileDialogLabels(QFileDialog* dialog);
