/*
 * Builds the filter group: check boxes, a free-text box with its "»" toggle, and the clear button.
 * Each box keeps its filter bit in its "tag" property, and a click goes to BoxClicked. BoxClicked
 * emits FilterBitFlipped with that bit and, unless fAltPressed is set, FilterApplyRequested. The
 * five rating boxes also get an event filter and a context menu. Alt-click, Shift+Space or the
 * menu isolates one rating or brings all five back, flipping several boxes under fAltPressed so
 * the filter is applied once at the end. The free-text switch is the line edit's own "tag"
 * property, 1 when on.
 */
#include "ui/filterbox.h"

#include "ui/candidatedelegate.h"
#include "widgets/tdbutton.h"
#include "widgets/tdbuttoncolors.h"

#include <QAction>
#include <QCheckBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTimer>
#include <QVBoxLayout>

TDFilterBox::TDFilterBox(QAction* filterClear, QWidget* parent)
    : QGroupBox(QStringLiteral(" фильтрация "), parent) {
    setObjectName(QStringLiteral("grp_Filter"));
    auto* v = new QVBoxLayout(this);
    v->setSpacing(1);
    // Every box starts ticked and goes into fChecks in the order it is made, which is also its tab
    // order and the set Reset ticks again. A positive indent puts the box in a row of its own with
    // that left margin.
    auto box = [this, v](const QString& caption, const char* name, int tag, const QString& hint = QString(),
                         int indent = 0) {
        auto* b = new QCheckBox(caption, this);
        b->setObjectName(QString::fromLatin1(name));
        b->setProperty("tag", tag);
        b->setToolTip(hint);
        b->setChecked(true);
        connect(b, &QCheckBox::clicked, this, [this, b] { BoxClicked(b); });
        if (indent > 0) {
            auto* row = new QHBoxLayout;
            row->setContentsMargins(indent, 0, 0, 0);
            row->addWidget(b);
            v->addLayout(row);
        } else {
            v->addWidget(b);
        }
        fChecks.append(b);
        return b;
    };
    // Each tag is a distinct power of two, passed on as a TDFilterBit when its box flips.
    chk_FilterOne =
        box(QStringLiteral("1 (е)"), "chk_FilterOne", 1, QStringLiteral("слова, пишущиеся только через «ё»"));
    chk_FilterTwo = box(QStringLiteral("2 (е|ё)"), "chk_FilterTwo", 2,
                        QStringLiteral("слова, пишущиеся как через «ё», так и через «е»"));
    chk_FilterR2 = box(QStringLiteral("да:  почти наверняка"), "chk_FilterR2", 16, QString(), 14);
    chk_FilterR1 = box(QStringLiteral("да:  скорее всего"), "chk_FilterR1", 32, QString(), 14);
    chk_FilterR0 = box(QStringLiteral("        неизвестно"), "chk_FilterR0", 256, QString(), 14);
    chk_FilterR1no = box(QStringLiteral("нет: скорее всего"), "chk_FilterR1no", 64, QString(), 14);
    chk_FilterR2no = box(QStringLiteral("нет: почти наверняка "), "chk_FilterR2no", 128, QString(), 14);
    chk_FilterYoInDoc = box(QStringLiteral("уже с «ё»"), "chk_FilterYoInDoc", 4);
    chk_FilterChecked = box(QStringLiteral("отмеченные «да»"), "chk_FilterChecked", 512);
    chk_FilterUnChecked = box(QStringLiteral("не обработанные"), "chk_FilterUnChecked", 2048);
    chk_FilterUnSeen = box(QStringLiteral("отмеченные «нет»"), "chk_FilterUnSeen", 1024);
    fRatingChecks = {chk_FilterR2, chk_FilterR1, chk_FilterR1no, chk_FilterR0, chk_FilterR2no};
    for (QCheckBox* b : fRatingChecks) {
        b->installEventFilter(this);
        b->setContextMenuPolicy(Qt::CustomContextMenu);
        b->setToolTip(QStringLiteral("Alt+щелчок, Shift+Пробел или контекстное меню: только эта оценка"));
        connect(b, &QWidget::customContextMenuRequested, this, [this, b](const QPoint& pos) {
            QMenu menu(b);
            QAction* only = menu.addAction(QStringLiteral("Только эта оценка\tShift+Пробел"));
            only->setObjectName(QStringLiteral("mni_OnlyThisRating"));
            QAction* all = menu.addAction(QStringLiteral("Все оценки"));
            all->setObjectName(QStringLiteral("mni_AllRatings"));
            // When MenuAnswerHook is set, it picks the answer in place of the modal menu.
            const QAction* chosen = MenuAnswerHook ? MenuAnswerHook(&menu) : menu.exec(b->mapToGlobal(pos));
            if (chosen == only)
                IsolateRating(b);
            else if (chosen == all)
                ShowAllRatings();
        });
    }

    auto* custom = new QHBoxLayout;
    edt_FilterCustom = new QLineEdit(this);
    edt_FilterCustom->setObjectName(QStringLiteral("edt_FilterCustom"));
    edt_FilterCustom->setToolTip(QStringLiteral("Произвольный текст"));
    edt_FilterCustom->setPlaceholderText(QStringLiteral("текст, Enter"));
    // Tag 0: the free-text filter starts switched off.
    edt_FilterCustom->setProperty("tag", 0);
    btn_FilterCustomApply = new TDButton(this);
    btn_FilterCustomApply->setObjectName(QStringLiteral("btn_FilterCustomApply"));
    btn_FilterCustomApply->setText(QStringLiteral("»"));
    btn_FilterCustomApply->setFixedSize(22, 21);
    btn_FilterCustomApply->setToolTip(QStringLiteral("фильтровать по тексту"));
    // With tab focus only, a mouse click on the button does not take the focus from the text box.
    btn_FilterCustomApply->setFocusPolicy(Qt::TabFocus);
    connect(btn_FilterCustomApply, &TDButton::clicked, this, [this] { ToggleCustomFilter(); });
    // Enter in the box filters by the text it holds now.
    connect(edt_FilterCustom, &QLineEdit::returnPressed, this, &TDFilterBox::ApplyCustomFilterText);
    custom->addWidget(edt_FilterCustom, 1);
    custom->addWidget(btn_FilterCustomApply);
    v->addLayout(custom);
    btn_FilterClear = new QPushButton(QStringLiteral("Отмена"), this);
    btn_FilterClear->setObjectName(QStringLiteral("btn_FilterClear"));
    btn_FilterClear->setToolTip(QStringLiteral("обновить фильтр"));
    connect(btn_FilterClear, &QPushButton::clicked, filterClear, &QAction::trigger);
    v->addWidget(btn_FilterClear, 0, Qt::AlignRight);
    // 255 is the height with the rating boxes shown; BoxClicked drops it to 170 when they are
    // hidden, and Reset restores it.
    setFixedHeight(255);
    FollowPalette();
}

void TDFilterBox::changeEvent(QEvent* event) {
    QGroupBox::changeEvent(event);
    // Each palette change derives both colours again, so they follow a change of theme.
    if (event->type() == QEvent::PaletteChange)
        FollowPalette();
}

void TDFilterBox::FollowPalette() {
    // From the box's own palette: the text box's palette holds the placeholder colour set here.
    const QPalette& box = palette();
    QPalette edit = edt_FilterCustom->palette();
    edit.setColor(QPalette::PlaceholderText,
                  TDCandidateDelegate::ReadableOn(box.color(QPalette::PlaceholderText),
                                                  box.color(QPalette::Base), box.color(QPalette::Text)));
    edt_FilterCustom->setPalette(edit);
    btn_FilterCustomApply->Colors()->SetTextNormal(TDCandidateDelegate::ReadableOn(
        QColor(Qt::black), box.color(QPalette::Window), box.color(QPalette::WindowText)));
}

bool TDFilterBox::CustomFilterOn() const {
    return edt_FilterCustom->property("tag").toInt() == 1;
}

QString TDFilterBox::CustomFilterText() const {
    return edt_FilterCustom->text();
}

// The switch flips whatever the box holds, so it can be on with an empty text.
void TDFilterBox::ToggleCustomFilter() {
    const bool on = !CustomFilterOn();
    edt_FilterCustom->setProperty("tag", on ? 1 : 0);
    btn_FilterCustomApply->SetDowned(on);
    Q_EMIT FilterApplyRequested();
}

void TDFilterBox::ApplyCustomFilterText() {
    // A text switches the filter on, an empty box switches it off; either way the list follows the box.
    const bool on = !edt_FilterCustom->text().isEmpty();
    edt_FilterCustom->setProperty("tag", on ? 1 : 0);
    btn_FilterCustomApply->SetDowned(on);
    Q_EMIT FilterApplyRequested();
}

QList<QWidget*> TDFilterBox::TabChain() const {
    QList<QWidget*> order(fChecks.begin(), fChecks.end());
    order << edt_FilterCustom << btn_FilterCustomApply << btn_FilterClear;
    return order;
}

void TDFilterBox::Reset() {
    for (QCheckBox* b : fChecks) {
        // Each box's signals are blocked while it is ticked, and neither FilterBitFlipped nor
        // FilterApplyRequested goes out. The caller has to bring its own filter bits back in step.
        const QSignalBlocker block(b);
        b->setChecked(true);
        // The rating boxes are shown again because unticking "2 (е|ё)" hides them.
        b->setVisible(true);
    }
    setFixedHeight(255);
    edt_FilterCustom->setProperty("tag", 0);
    btn_FilterCustomApply->SetDowned(false);
}

void TDFilterBox::BoxClicked(QCheckBox* box) {
    const int bit = box->property("tag").toInt();
    // Unticking "2 (е|ё)" hides the five rating boxes and shrinks the group to 170; ticking it
    // brings them back at 255.
    if (box == chk_FilterTwo) {
        // Without ambiguous words the ratings mean nothing: their boxes go.
        const bool on = chk_FilterTwo->isChecked();
        for (QCheckBox* b : fRatingChecks)
            b->setVisible(on);
        setFixedHeight(on ? 255 : 170);
    }
    Q_EMIT FilterBitFlipped(TDFilterBit(bit));
    // While fAltPressed is set, a batch of flips only reports bits, and the caller emits the
    // single apply at the end.
    if (!fAltPressed)
        Q_EMIT FilterApplyRequested();
}

bool TDFilterBox::eventFilter(QObject* watched, QEvent* event) {
    // Only the rating boxes are handled here, and every other event passes on to the base class.
    if (auto* box = qobject_cast<QCheckBox*>(watched); box && fRatingChecks.contains(box)) {
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Space &&
            static_cast<QKeyEvent*>(event)->modifiers() == Qt::ShiftModifier) {
            IsolateRating(box);
            return true;
        }
        // The release is swallowed too, because a check box toggles itself when Space is released.
        if (event->type() == QEvent::KeyRelease && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Space &&
            static_cast<QKeyEvent*>(event)->modifiers() == Qt::ShiftModifier)
            return true;
        if (event->type() == QEvent::MouseButtonPress) {
            const auto* me = static_cast<QMouseEvent*>(event);
            // The press is only observed; the box still handles it and toggles itself on release.
            RatingPressed(box, me->modifiers(), me->buttons());
        } else if (event->type() == QEvent::MouseButtonRelease && fAltPressed) {
            // The box toggles itself while it handles the release; finish after that.
            QTimer::singleShot(0, this, [this, box] { RatingReleased(box); });
        }
    }
    return QGroupBox::eventFilter(watched, event);
}

void TDFilterBox::RatingPressed(QCheckBox* box, Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons) {
    // Any press other than a left button with Alt alone clears the flag, so plain clicks apply at
    // once.
    fAltPressed = modifiers == Qt::AltModifier && buttons == Qt::LeftButton;
    int others = 0;
    for (QCheckBox* b : fRatingChecks) {
        if (b != box && b->isChecked())
            ++others;
    }
    if (fAltPressed) {
        // Isolate the clicked rating, or bring all back when it is already alone.
        for (QCheckBox* b : fRatingChecks) {
            if (b == box)
                continue;
            // With no other rating ticked, all four others come back; otherwise all four are
            // cleared (at 4 every other box is ticked, so !isChecked is false too). If R1 alone is
            // ticked, an Alt-click on R1 ticks the others, its own toggle then clears R1, and
            // RatingReleased ticks it again.
            const bool want = others == 0 ? true : others == 4 ? !b->isChecked() : false;
            if (b->isChecked() != want) {
                b->setChecked(want);
                BoxClicked(b);
            }
        }
    }
    // Emitted on every press on a rating box, before the box toggles; a plain click emits it again
    // from BoxClicked after the release.
    Q_EMIT FilterApplyRequested();
}

void TDFilterBox::RatingReleased(QCheckBox* box) {
    // Runs after the box's own toggle: if the clicked rating ended unticked, it is ticked again so
    // the isolated rating stays shown.
    if (fAltPressed && !box->isChecked()) {
        box->setChecked(true);
        BoxClicked(box);
    }
    // Cleared so that later clicks apply at once.
    fAltPressed = false;
}

void TDFilterBox::IsolateRating(QCheckBox* box) {
    int others = 0;
    for (QCheckBox* b : fRatingChecks) {
        if (b != box && b->isChecked())
            ++others;
    }
    // Alone already: all five again; else only this one.
    const bool alone = others == 0 && box->isChecked();
    fAltPressed = true; // the boxes' flips apply once, at the end
    for (QCheckBox* b : fRatingChecks) {
        const bool want = alone || b == box;
        if (b->isChecked() != want) {
            b->setChecked(want);
            // Each changed box goes through BoxClicked so the owner's bits follow. None of them is
            // "2 (е|ё)", so visibility and height stay as they are.
            BoxClicked(b);
        }
    }
    fAltPressed = false;
    Q_EMIT FilterApplyRequested();
}

void TDFilterBox::ShowAllRatings() {
    // The same deferral as in IsolateRating: the bits flip one by one, and the list is filtered
    // once afterwards.
    fAltPressed = true;
    for (QCheckBox* b : fRatingChecks) {
        if (!b->isChecked()) {
            b->setChecked(true);
            BoxClicked(b);
        }
    }
    fAltPressed = false;
    Q_EMIT FilterApplyRequested();
}
