/*
 * Builds a read-only text box beside a narrow white strip that holds the "show previous line"
 * button, and fills the box with one occurrence at a time. ShowEntry joins the optional previous
 * line, the readable text before the word, the word and the readable text after it. It then
 * colours the occurrence's span red through a cursor and leaves the caret at the span's start.
 * ShowEntry reads fShowPrevious, and ToggleShowPrevious flips it and emits ShowPreviousToggled so
 * the owner can show the entry again.
 */
#include "ui/detailspane.h"

#include "core/contextentry.h"
#include "core/decisions.h"
#include "ui/infoicons.h"
#include "ui/readabletext.h"

#include <QHBoxLayout>
#include <QTextCursor>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

TDDetailsPane::TDDetailsPane(QWidget* parent) : QWidget(parent) {
    auto* dh = new QHBoxLayout(this);
    dh->setContentsMargins(0, 0, 0, 0);
    dh->setSpacing(0);
    mem_EntryDetails = new QTextEdit(this);
    mem_EntryDetails->setObjectName(QStringLiteral("mem_EntryDetails"));
    mem_EntryDetails->setReadOnly(true);
    mem_EntryDetails->setMinimumHeight(50);
    auto* strip = new QWidget(this);
    strip->setFixedWidth(18);
    strip->setAutoFillBackground(true);
    QPalette pal = strip->palette();
    pal.setColor(QPalette::Window, Qt::white);
    strip->setPalette(pal);
    auto* sv = new QVBoxLayout(strip);
    sv->setContentsMargins(1, 2, 1, 2);
    img_ShowPrevious = new QToolButton(strip);
    img_ShowPrevious->setObjectName(QStringLiteral("img_ShowPrevious"));
    img_ShowPrevious->setAutoRaise(true);
    img_ShowPrevious->setIcon(InfoIcons::ShowPrevious(false));
    img_ShowPrevious->setToolTip(QStringLiteral("показывать предыдущую строку (P)"));
    connect(img_ShowPrevious, &QToolButton::clicked, this, &TDDetailsPane::ToggleShowPrevious);
    sv->addWidget(img_ShowPrevious);
    sv->addStretch(1);
    dh->addWidget(mem_EntryDetails, 1);
    dh->addWidget(strip);
}

void TDDetailsPane::ShowEntry(const TDContextEntry& e, const QString& previous) {
    // The inserted word comes from WordOfLevel, but the red span below is measured by
    // e.TextE().size(), so the two must be the same length or the colour covers the wrong
    // characters.
    const QString word = WordOfLevel(e);
    QString prefix;
    // Only a null previous leaves the line out; an empty but non-null string still adds an empty
    // line and its newline.
    if (fShowPrevious && !previous.isNull())
        prefix = TDReadableText::Line(previous, fMarkup) + QLatin1Char('\n');
    // Markup and invisible characters as a reader sees them.
    const QString before = TDReadableText::Before(e.Before(), fMarkup);
    // The text is black: the caret rested in the red word of the occurrence shown before, and new
    // text would take its colour.
    mem_EntryDetails->setCurrentCharFormat(QTextCharFormat());
    mem_EntryDetails->setPlainText(prefix + before + word + TDReadableText::After(e.After(), fMarkup));
    QTextCursor c(mem_EntryDetails->document());
    // Counted in characters, as plain-text positions are, with the newline as one position: a
    // prefix "ab\n" (3) and a before "xyz " (4) put the word at 7.
    const int start = int(prefix.size() + before.size());
    c.setPosition(start);
    c.setPosition(start + int(e.TextE().size()), QTextCursor::KeepAnchor);
    QTextCharFormat red;
    red.setForeground(QColor(0xFF, 0x00, 0x00));
    c.mergeCharFormat(red);
    // Collapsing the cursor back to the start removes the selection, so the word shows red rather
    // than selected, and the view scrolls to it.
    c.setPosition(start);
    mem_EntryDetails->setTextCursor(c);
    mem_EntryDetails->ensureCursorVisible();
}

void TDDetailsPane::Clear() {
    mem_EntryDetails->clear();
}

void TDDetailsPane::ToggleShowPrevious() {
    // While the button is hidden relative to its window, the call changes neither the state nor
    // the icon and emits nothing.
    if (!img_ShowPrevious->isVisibleTo(window()))
        return;
    fShowPrevious = !fShowPrevious;
    img_ShowPrevious->setIcon(InfoIcons::ShowPrevious(fShowPrevious));
    Q_EMIT ShowPreviousToggled();
}

// QTextCursor::selectedText gives line breaks as the Unicode paragraph separator, not '\n'.
QString TDDetailsPane::SelectedText() const {
    return mem_EntryDetails->textCursor().selectedText();
}
