#pragma once

#include <QList>
#include <QWidget>

class QAction;
class QLabel;
class QProgressBar;
class QPushButton;

// The information panel of a run or a replacement: the document's counts, time, speed, words found,
// the page, a progress bar and the stop button.
class TDRunInfoBox : public QWidget {
    Q_OBJECT
public:
    // The stop button triggers stop and shows while it is visible.
    TDRunInfoBox(QAction* stop, QWidget* parent);

    // A run starts with this number of steps; the document's counts are blank until counted.
    void Start(int steps);
    // The number of steps, once the run knows it.
    void SetStepCount(int steps);
    // The words and paragraphs of what the run covers, once counted.
    void ShowDocumentCounts(qint64 words, qint64 paragraphs);
    // The progress of a run: occurrences found so far; page 0 when the source has no pages.
    void ShowProgress(int step, int added, int found, qint64 elapsedMs, int page);
    // A replacement starts with its count, and goes on.
    void StartReplace(int total);
    void ShowReplaceProgress(int done, int total, qint64 elapsedMs);
    // Empties the statistics rows.
    void Clear();
    // Which rows the source fills: the statistics, the page.
    void ShowRows(bool statistics, bool pages);
    // The box's controls in tab order.
    QList<QWidget*> TabChain() const;

private:
    QProgressBar* ProgressBar = nullptr;
    QLabel* lbl_WordsCount = nullptr;
    QLabel* lbl_ParagraphsCount = nullptr;
    QLabel* lbl_TimeElapsed = nullptr;
    QLabel* lbl_TimeRemain = nullptr;
    QLabel* lbl_WordsPerSecond = nullptr;
    QLabel* lbl_WordsAdded = nullptr;
    QLabel* lbl_CurrentPage = nullptr;
    QList<QWidget*> fStatistics; // the rows' captions and values; the last two are the page row
    QPushButton* btn_Stop = nullptr;
};
