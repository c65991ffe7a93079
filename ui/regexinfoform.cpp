/*
 * Builds the "RegEx" tool window and fills it with the rules behind one occurrence, spread over
 * three read-only text columns: numbers, rating pictures, and patterns with explanations.
 * ShowEntry first empties the columns, then collects Line records (an agreement line, then per
 * rule an optional note line and a pattern line), then writes one block per record into each
 * column with the same fixed height so that rows stay side by side. Only the rule column has a
 * scroll bar, and it drives the other two.
 */
#include "ui/regexinfoform.h"

#include "core/contextentry.h"
#include "core/contextregs.h"
#include "ui/infoicons.h"

#include <QHBoxLayout>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QUrl>

namespace {

// Makes one bare column with no frame, no wrapping, no focus and no scroll bars. A width of 0
// leaves the width to the layout, as for the stretched rule column.
QTextEdit* Column(QWidget* parent, int width) {
    auto* e = new QTextEdit(parent);
    e->setReadOnly(true);
    e->setFrameShape(QFrame::NoFrame);
    e->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    e->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    e->setLineWrapMode(QTextEdit::NoWrap);
    e->setFocusPolicy(Qt::NoFocus);
    QPalette pal = e->palette();
    pal.setColor(QPalette::Base, QColor(0xD8, 0xE9, 0xFF));
    // Dark text on the pale blue, whatever the desktop's palette.
    pal.setColor(QPalette::Text, Qt::black);
    e->setPalette(pal);
    if (width > 0)
        e->setFixedWidth(width);
    return e;
}

// One line of the window: the number column, the rating column and the rule column.
struct Line {
    QString Number;
    int Image = -1; // info picture index, -1 for none
    QString Text;
    bool Note = false; // an explanation rather than a pattern
    QString Hint;      // the hint of the whole line
};

} // namespace

Tfrm_RegExInfo::Tfrm_RegExInfo(QWidget* parent) : QWidget(parent, Qt::Tool) {
    setWindowTitle(QStringLiteral("RegEx"));
    resize(561, 90);
    auto* h = new QHBoxLayout(this);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(0);
    edt_RegN = Column(this, 25);
    edt_RegReplaces = Column(this, 27);
    edt_RegRule = Column(this, 0);
    edt_RegN->setObjectName(QStringLiteral("edt_RegN"));
    edt_RegReplaces->setObjectName(QStringLiteral("edt_RegReplaces"));
    edt_RegRule->setObjectName(QStringLiteral("edt_RegRule"));
    // Starts from the number column's own palette, so it keeps the pale blue base and only its
    // text turns grey.
    QPalette grey = edt_RegN->palette();
    grey.setColor(QPalette::Text, QColor(0x80, 0x80, 0x80));
    edt_RegN->setPalette(grey);
    // More rules than the window shows scroll the three columns together.
    edt_RegRule->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The link runs one way, from the rule column to the other two; it keeps rows aligned because
    // every block has the same fixed height in all three.
    for (QTextEdit* other : {edt_RegN, edt_RegReplaces})
        connect(edt_RegRule->verticalScrollBar(), &QScrollBar::valueChanged, other->verticalScrollBar(),
                &QScrollBar::setValue);
    h->addWidget(edt_RegN);
    h->addWidget(edt_RegReplaces);
    h->addWidget(edt_RegRule, 1);
}

void Tfrm_RegExInfo::Clear() {
    edt_RegN->clear();
    edt_RegReplaces->clear();
    edt_RegRule->clear();
}

// Example: "(?<![а-яё])кот(?![а-яё])" becomes "кот". Only the first trailing guard is removed.
QString Tfrm_RegExInfo::ShownPattern(QString p) {
    const QString before = QStringLiteral("(?<![а-яё])");
    const QString after = QStringLiteral("(?![а-яё])");
    if (p.contains(before))
        p.remove(0, before.size());
    const qsizetype at = p.indexOf(after);
    if (at >= 0)
        p.remove(at, after.size());
    return p;
}

QString Tfrm_RegExInfo::LevelMeaning(int level) {
    return InfoIcons::LevelMeaning(level);
}

void Tfrm_RegExInfo::ShowEntry(const TDContextEntry* e, const TDContextRegs& rules) {
    Clear();
    // A null entry leaves the columns empty.
    if (!e || e->ReplaceLevel() == 777)
        return;
    QList<Line> lines;
    // A decision the grammar of the neighbouring words made, where no rule did.
    if (!e->Agreement().isEmpty())
        lines.append(
            Line{QString(), InfoIcons::LevelIndex(e->ReplaceLevel()), e->Agreement(), false, e->Agreement()});
    // reg is looked up only when RegExN lies within rules and RuleN is not 999; otherwise the loop
    // runs over an empty list, so a null reg is never used.
    const bool ruled = e->RegExN() != -1 && e->RuleN() != 999 && e->RegExN() < rules.Count();
    const TDContextReg* reg = ruled ? rules[e->RegExN()] : nullptr;
    for (int n : ruled ? e->RuleNs() : QList<int>()) {
        // Rule numbers are 1-based, so n = 3 reads index 2. Numbers outside the pattern list are
        // skipped. Notes().value returns an empty note when the list is shorter.
        if (n < 1 || n > reg->WordRegExes().size())
            continue;
        const QString note = reg->Notes().value(n - 1);
        const QString pattern = ShownPattern(reg->WordRegExes()[n - 1]);
        const int level = reg->ReplaceLevel()[n - 1];
        // The hint keeps the full pattern with its guards, while the column shows the shortened
        // one, e.g. "правило 3: <meaning>\n<note>\n<pattern>".
        const QString hint = QStringLiteral("правило %1: %2").arg(n).arg(LevelMeaning(level)) +
                             (note.isEmpty() ? QString() : QStringLiteral("\n") + note) +
                             QStringLiteral("\n") + reg->WordRegExes()[n - 1];
        // A note goes on its own line above its pattern, with no number and no picture but the
        // same hint.
        if (!note.isEmpty())
            lines.append(Line{QString(), -1, note, true, hint});
        lines.append(Line{QString::number(n), InfoIcons::LevelIndex(level), pattern, false, hint});
    }

    // Every line is as high as a rating picture, so that the three columns stay side by side.
    const int lineHeight = qMax(fontMetrics().height(), InfoIcons::kInfoSize) + 2;
    QTextCursor numbers(edt_RegN->document());
    QTextCursor images(edt_RegReplaces->document());
    QTextCursor texts(edt_RegRule->document());
    for (int i = 0; i < lines.size(); ++i) {
        const Line& line = lines[i];
        // A new block is inserted only from the second line on, so the first line does not follow
        // an empty block. Lines without a number or picture still get a block, which keeps the
        // rows aligned.
        auto block = [&](QTextCursor& c, Qt::Alignment alignment) {
            if (i > 0)
                c.insertBlock();
            QTextBlockFormat f;
            f.setAlignment(alignment);
            f.setLineHeight(lineHeight, QTextBlockFormat::FixedHeight);
            c.setBlockFormat(f);
        };
        QTextCharFormat plain;
        plain.setToolTip(line.Hint);
        block(numbers, Qt::AlignRight);
        numbers.insertText(line.Number, plain);
        block(images, Qt::AlignHCenter);
        if (line.Image >= 0) {
            const QString name = QStringLiteral("info://%1").arg(line.Image);
            edt_RegReplaces->document()->addResource(QTextDocument::ImageResource, QUrl(name),
                                                     InfoIcons::Info(line.Image));
            QTextImageFormat image;
            image.setName(name);
            image.setToolTip(line.Hint);
            images.insertImage(image);
        }
        block(texts, Qt::AlignLeft);
        QTextCharFormat text = plain;
        if (line.Note) {
            text.setForeground(QColor(0x50, 0x50, 0x50));
            text.setFontItalic(true);
        }
        texts.insertText(line.Text, text);
    }
    // Returns every column to its start, so the rule column, and with it the other two, shows from
    // the top.
    for (QTextEdit* column : {edt_RegN, edt_RegReplaces, edt_RegRule})
        column->moveCursor(QTextCursor::Start);
}
