/*
 * Builds the run panel: captioned value rows in a form, a progress bar and a stop button that
 * forwards to a stop action. A run calls Start, may correct the step count with SetStepCount,
 * fills the document's counts once known and then calls ShowProgress repeatedly; a replacement
 * uses StartReplace and ShowReplaceProgress on the same bar and time rows. Remaining time is a
 * straight extrapolation from elapsed time and progress. ShowRows depends on fStatistics holding
 * each row's caption and value in the order the rows were added, with the page row last.
 */
#include "ui/runinfobox.h"

#include <QAction>
#include <QFormLayout>
#include <QLabel>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>
#include <QTime>
#include <QVBoxLayout>

namespace {

// "hh:mm:ss" of a number of seconds.
QString Clock(double seconds) {
    // Negative input shows as zero; QTime::addMSecs wraps past midnight. For example, 3725.4 s
    // becomes 3725400 ms, giving "01:02:05".
    return QTime(0, 0).addMSecs(qint64(qMax(0.0, seconds) * 1000.0)).toString(QStringLiteral("hh:mm:ss"));
}

// A number with thousands separators, padded on the left to 8 characters.
QString Thousands(qint64 n) {
    // Uses the default locale's separators. rightJustified only pads and never cuts, so 1234567
    // shown as "1,234,567" keeps all 9 characters.
    return QLocale().toString(n).rightJustified(8);
}

} // namespace

TDRunInfoBox::TDRunInfoBox(QAction* stop, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("pnl_Info"));
    auto* iv = new QVBoxLayout(this);
    iv->setContentsMargins(0, 0, 0, 0);
    auto* form = new QFormLayout;
    form->setLabelAlignment(Qt::AlignLeft);
    // Every call appends the caption and then the value to fStatistics. The page row is added
    // last, so its two widgets are the last two entries, which ShowRows relies on.
    auto addRow = [&](const QString& caption, QLabel*& value, const char* name) {
        value = new QLabel(this);
        value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        value->setObjectName(QString::fromLatin1(name));
        auto* label = new QLabel(caption, this);
        form->addRow(label, value);
        fStatistics << label << value;
    };
    addRow(QStringLiteral("слов всего"), lbl_WordsCount, "lbl_WordsCount");
    addRow(QStringLiteral("абзацев всего"), lbl_ParagraphsCount, "lbl_ParagraphsCount");
    addRow(QStringLiteral("времени прошло"), lbl_TimeElapsed, "lbl_TimeElapsed");
    addRow(QStringLiteral("времени осталось"), lbl_TimeRemain, "lbl_TimeRemain");
    addRow(QStringLiteral("скорость (сл/сек)"), lbl_WordsPerSecond, "lbl_WordsPerSecond");
    addRow(QStringLiteral("слов найдено"), lbl_WordsAdded, "lbl_WordsAdded");
    addRow(QStringLiteral("страница"), lbl_CurrentPage, "lbl_CurrentPage");
    ProgressBar = new QProgressBar(this);
    ProgressBar->setTextVisible(false);
    ProgressBar->setMaximumHeight(12);
    btn_Stop = new QPushButton(QStringLiteral("стоп"), this);
    btn_Stop->setObjectName(QStringLiteral("btn_Stop"));
    connect(btn_Stop, &QPushButton::clicked, stop, &QAction::trigger);
    // The button mirrors the action's visibility each time the action reports a change.
    connect(stop, &QAction::changed, this, [this, stop] { btn_Stop->setVisible(stop->isVisible()); });
    iv->addLayout(form);
    iv->addWidget(ProgressBar);
    iv->addWidget(btn_Stop, 0, Qt::AlignRight);
}

void TDRunInfoBox::Start(int steps) {
    ProgressBar->setValue(0);
    show();
    ProgressBar->show();
    // The maximum is at least 1. A range of 0 to 0 would turn the bar into a busy indicator.
    ProgressBar->setMaximum(qMax(1, steps));
    // The counts are the document's, not the run's steps: blank until the source has counted them.
    lbl_WordsCount->clear();
    lbl_ParagraphsCount->clear();
}

void TDRunInfoBox::SetStepCount(int steps) {
    ProgressBar->setMaximum(qMax(1, steps));
}

void TDRunInfoBox::ShowDocumentCounts(qint64 words, qint64 paragraphs) {
    lbl_WordsCount->setText(Thousands(words));
    lbl_ParagraphsCount->setText(Thousands(paragraphs));
}

void TDRunInfoBox::ShowProgress(int step, int added, int found, qint64 elapsedMs, int page) {
    // The step is clamped to the maximum because QProgressBar ignores values outside its range. A
    // step past the end therefore still shows a full bar.
    ProgressBar->setValue(qMin(step, ProgressBar->maximum()));
    const double elapsed = double(elapsedMs) / 1000.0;
    lbl_TimeElapsed->setText(Clock(elapsed));
    // p is the clamped value. With a maximum of 200, p = 50 and 30 s elapsed, the remaining time
    // is 200*30/50 - 30 = 90 s, shown as "00:01:30". At p = 0 the previous text stays, which also
    // avoids dividing by zero.
    const int p = ProgressBar->value();
    if (p > 0)
        lbl_TimeRemain->setText(Clock(ProgressBar->maximum() * elapsed / p - elapsed));
    // Speed is based on occurrences found, not steps. For example, 123 found in 10 s gives "
    // 12.3".
    if (elapsed > 0)
        lbl_WordsPerSecond->setText(QString::asprintf("%5.1f", double(found) / elapsed));
    lbl_WordsAdded->setText(QString::number(added));
    // Page 0 leaves the last page number in place.
    if (page > 0)
        lbl_CurrentPage->setText(QString::number(page));
}

// Unlike Start, this keeps the bar's current value and the labels.
void TDRunInfoBox::StartReplace(int total) {
    show();
    ProgressBar->show();
    ProgressBar->setMaximum(qMax(1, total));
}

// The estimate uses the total passed in, not the bar's maximum. For example, 40 of 100 done in 20
// s gives 100*20/40 - 20 = 30 s remaining.
void TDRunInfoBox::ShowReplaceProgress(int done, int total, qint64 elapsedMs) {
    ProgressBar->setValue(done);
    const double elapsed = double(elapsedMs) / 1000.0;
    lbl_TimeElapsed->setText(Clock(elapsed));
    if (done > 0)
        lbl_TimeRemain->setText(Clock(total * elapsed / done - elapsed));
}

void TDRunInfoBox::Clear() {
    // lbl_CurrentPage is not in this list, so the page row keeps its text.
    for (QLabel* l : {lbl_ParagraphsCount, lbl_TimeElapsed, lbl_TimeRemain, lbl_WordsCount,
                      lbl_WordsPerSecond, lbl_WordsAdded})
        l->clear();
}

void TDRunInfoBox::ShowRows(bool statistics, bool pages) {
    for (int i = 0; i < fStatistics.size(); ++i) {
        // With seven rows there are 14 widgets, so indices 12 and 13 make up the page row.
        const bool pageRow = i >= fStatistics.size() - 2;
        fStatistics[i]->setVisible(pageRow ? pages : statistics);
    }
}

QList<QWidget*> TDRunInfoBox::TabChain() const {
    // Only the stop button; the labels and the bar are not in the chain.
    return {btn_Stop};
}
