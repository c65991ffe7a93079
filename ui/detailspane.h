#pragma once

#include <QWidget>

class QTextEdit;
class QToolButton;
class TDContextEntry;

// The pane below the list: the sentence of the focused occurrence with its word in red, and the switch
// that shows the line before it.
class TDDetailsPane : public QWidget {
    Q_OBJECT
public:
    explicit TDDetailsPane(QWidget* parent);

    // Shows an occurrence: previous (when the switch is on and not null) on a line of its own, then the
    // context with the word as its rating shows it.
    void ShowEntry(const TDContextEntry& entry, const QString& previous);
    void Clear();
    // Whether the contexts hold markup (FB2, HTML, XML): the pane shows the text it stands for.
    void SetContextsHoldMarkup(bool markup) { fMarkup = markup; }
    // Whether the line before is shown; flipping it emits ShowPreviousToggled.
    bool ShowPrevious() const { return fShowPrevious; }
    void ToggleShowPrevious();
    // The text selected in the pane.
    QString SelectedText() const;

    QTextEdit* mem_EntryDetails = nullptr;
    QToolButton* img_ShowPrevious = nullptr;

Q_SIGNALS:
    void ShowPreviousToggled();

private:
    bool fShowPrevious = false;
    bool fMarkup = false;
};
