#pragma once

class QFileDialog;

// Qt's own file dialog shows its detail columns (size, type, date) as wide as their contents, so that
// no size is cut ("816…tes"), and its places with their whole names; the name column takes the rest.
// Does nothing to a native dialog.
void FitFileDialogColumns(QFileDialog* dialog);
