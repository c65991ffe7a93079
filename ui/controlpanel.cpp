#include "ui/controlpanel.h"

#include "ui/infoicons.h"
#include "widgets/tdbutton.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTime>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// "hh:mm:ss" of a number of seconds.
QString Clock(double seconds) {
    return QTime(0, 0).addMSecs(qint64(qMax(0.0, seconds) * 1000.0)).toString(QStringLiteral("hh:mm:ss"));
}

// A number with thousands separators, padded on the left to 8 characters.
QString Thousands(qint64 n) {
    return QLocale().toString(n).rightJustified(8);
}

QLabel* ValueLabel(QWidget* parent) {
    auto* l = new QLabel(parent);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return l;
}

} // namespace

TDControlPanel::TDControlPanel(QAction* findAll, QAction* stop, QAction* replace, QAction* filterClear,
                               QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("pnl_Controls"));
    setFixedWidth(191);
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(10, 10, 8, 10);

    // Search options.
    grp_Search = new QGroupBox(QStringLiteral(" параметры поиска "), this);
    grp_Search->setObjectName(QStringLiteral("grp_Search"));
    auto* sv = new QVBoxLayout(grp_Search);
    chk_SearchWordsWithYo = new QCheckBox(QStringLiteral("искать слова с «ё»"), grp_Search);
    chk_SearchWordsWithYo->setObjectName(QStringLiteral("chk_SearchWordsWithYo"));
    chk_SearchWordsWithYo->setToolTip(QStringLiteral("Искать в тексте слова, в которых есть «ё»"));
    chk_SearchOne = new QCheckBox(QStringLiteral("искать 1 (е)"), grp_Search);
    chk_SearchOne->setObjectName(QStringLiteral("chk_SearchOne"));
    chk_SearchOne->setToolTip(QStringLiteral("искать однозначные слова: те, что пишутся только через «ё» "
                                             "(ещё, пришёл); их вхождения сразу отмечены к замене"));
    chk_SearchTwo = new QCheckBox(QStringLiteral("искать 2 (е|ё)"), grp_Search);
    chk_SearchTwo->setObjectName(QStringLiteral("chk_SearchTwo"));
    chk_SearchTwo->setToolTip(
        QStringLiteral("искать неоднозначные слова: те, что пишутся и через «е», и через "
                       "«ё» (все/всё, небо/нёбо); программа оценивает их по контексту, "
                       "решает человек"));
    chk_SearchOne->setChecked(true);
    chk_SearchTwo->setChecked(true);
    // The two can't both be cleared: clearing one while the other is cleared ticks it again.
    for (QCheckBox* box : {chk_SearchOne, chk_SearchTwo}) {
        connect(box, &QCheckBox::clicked, this, [this, box] {
            if (!chk_SearchOne->isChecked() && !chk_SearchTwo->isChecked())
                box->setChecked(true);
        });
    }
    img_RuleCount = new QToolButton(grp_Search);
    img_RuleCount->setObjectName(QStringLiteral("img_RuleCount"));
    img_RuleCount->setAutoRaise(true);
    img_RuleCount->setIcon(InfoIcons::RuleCount(false));
    auto ruleCountHint = [this] {
        img_RuleCount->setToolTip(
            fAllRules ? QStringLiteral("для слова «всё» проверяются все правила: окно правил (R) покажет все "
                                       "совпавшие. Нажмите, чтобы проверять до первого совпавшего")
                      : QStringLiteral("для слова «всё» проверяется правило до первого совпавшего. Нажмите, "
                                       "чтобы проверять все правила (медленнее; окно правил покажет все)"));
    };
    ruleCountHint();
    connect(img_RuleCount, &QToolButton::clicked, this, [this, ruleCountHint] {
        fAllRules = !fAllRules;
        img_RuleCount->setIcon(InfoIcons::RuleCount(fAllRules));
        ruleCountHint();
    });
    auto* twoRow = new QHBoxLayout;
    twoRow->addWidget(chk_SearchTwo);
    twoRow->addWidget(img_RuleCount);
    chk_SearchAllText = new QCheckBox(QStringLiteral("искать в таблицах и сносках"), grp_Search);
    chk_SearchAllText->setObjectName(QStringLiteral("chk_SearchAllText"));
    chk_SearchAllText->setToolTip(QStringLiteral("Искать и в ячейках таблиц, и в сносках: без этого "
                                                 "анализируется только основной текст"));
    rdb_FindActiveStory = new QRadioButton(QStringLiteral("текущий Story"), grp_Search);
    rdb_FindAllStories = new QRadioButton(QStringLiteral("все Stories"), grp_Search);
    rdb_FindActiveStory->setObjectName(QStringLiteral("rdb_FindActiveStory"));
    rdb_FindAllStories->setObjectName(QStringLiteral("rdb_FindAllStories"));
    rdb_FindAllStories->setChecked(true);
    // Where no selection in a host tells the current story, it is chosen here; choosing one selects
    // "текущий Story".
    cmb_Story = new QComboBox(grp_Search);
    cmb_Story->setObjectName(QStringLiteral("cmb_Story"));
    cmb_Story->setToolTip(QStringLiteral("материал, который анализирует «текущий Story»"));
    cmb_Story->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    cmb_Story->setMinimumContentsLength(8);
    connect(cmb_Story, &QComboBox::activated, this, [this] { rdb_FindActiveStory->setChecked(true); });
    btn_Search = new QPushButton(QStringLiteral("найти"), grp_Search);
    btn_Search->setObjectName(QStringLiteral("btn_Search"));
    btn_Search->setToolTip(QStringLiteral("Найти слова, пишущиеся через «ё»"));
    connect(btn_Search, &QPushButton::clicked, findAll, &QAction::trigger);
    sv->addWidget(chk_SearchWordsWithYo);
    sv->addWidget(chk_SearchOne);
    sv->addLayout(twoRow);
    sv->addWidget(chk_SearchAllText);
    sv->addWidget(rdb_FindActiveStory);
    sv->addWidget(cmb_Story);
    sv->addWidget(rdb_FindAllStories);
    sv->addWidget(btn_Search, 0, Qt::AlignRight);
    v->addWidget(grp_Search);

    // The information panel of a run.
    pnl_Info = new QWidget(this);
    pnl_Info->setObjectName(QStringLiteral("pnl_Info"));
    auto* iv = new QVBoxLayout(pnl_Info);
    iv->setContentsMargins(0, 0, 0, 0);
    auto* form = new QFormLayout;
    form->setLabelAlignment(Qt::AlignLeft);
    auto addRow = [&](const QString& caption, QLabel*& value, const char* name) {
        value = ValueLabel(pnl_Info);
        value->setObjectName(QString::fromLatin1(name));
        auto* label = new QLabel(caption, pnl_Info);
        form->addRow(label, value);
        fInfoStatistics << label << value;
    };
    addRow(QStringLiteral("слов всего"), lbl_WordsCount, "lbl_WordsCount");
    addRow(QStringLiteral("абзацев всего"), lbl_ParagraphsCount, "lbl_ParagraphsCount");
    addRow(QStringLiteral("времени прошло"), lbl_TimeElapsed, "lbl_TimeElapsed");
    addRow(QStringLiteral("времени осталось"), lbl_TimeRemain, "lbl_TimeRemain");
    addRow(QStringLiteral("скорость (сл/сек)"), lbl_WordsPerSecond, "lbl_WordsPerSecond");
    addRow(QStringLiteral("слов найдено"), lbl_WordsAdded, "lbl_WordsAdded");
    addRow(QStringLiteral("страница"), lbl_CurrentPage, "lbl_CurrentPage");
    ProgressBar = new QProgressBar(pnl_Info);
    ProgressBar->setTextVisible(false);
    ProgressBar->setMaximumHeight(12);
    btn_Stop = new QPushButton(QStringLiteral("стоп"), pnl_Info);
    btn_Stop->setObjectName(QStringLiteral("btn_Stop"));
    connect(btn_Stop, &QPushButton::clicked, stop, &QAction::trigger);
    connect(stop, &QAction::changed, this, [this, stop] { btn_Stop->setVisible(stop->isVisible()); });
    iv->addLayout(form);
    iv->addWidget(ProgressBar);
    iv->addWidget(btn_Stop, 0, Qt::AlignRight);
    pnl_Info->hide();
    v->addWidget(pnl_Info);

    v->addWidget(CreateFilterGroup(filterClear));

    // Sorting.
    grp_Sort = new QGroupBox(QStringLiteral(" сортировка "), this);
    grp_Sort->setObjectName(QStringLiteral("grp_Sort"));
    auto* gv = new QGridLayout(grp_Sort);
    chk_Morfology = new QCheckBox(QStringLiteral("сгруппировать"), grp_Sort);
    chk_Morfology->setObjectName(QStringLiteral("chk_Morfology"));
    connect(chk_Morfology, &QCheckBox::clicked, this, &TDControlPanel::GroupingClicked);
    auto sortButton = [this](const QString& caption, const QList<QPair<QString, int>>& items, bool words) {
        auto* b = new TDButton(grp_Sort);
        b->setFocusPolicy(Qt::TabFocus);
        b->setText(caption);
        b->setFixedSize(96, 21);
        b->SetAlignment(Qt::AlignLeft);
        auto* menu = new QMenu(b);
        for (const auto& [text, tag] : items) {
            QAction* a = menu->addAction(text);
            a->setData(tag);
            connect(a, &QAction::triggered, this, [this, b, text = text, tag = tag, words] {
                b->setText(text);
                if (words)
                    Q_EMIT SortWordsChosen(tag);
                else
                    Q_EMIT SortEntriesChosen(tag);
            });
        }
        b->SetDropDownMenu(menu);
        return b;
    };
    btn_SortLevel1 = sortButton(QStringLiteral("как есть"),
                                {{QStringLiteral("слову"), 1}, {QStringLiteral("числу слов"), 2}}, true);
    btn_SortLevel1->setObjectName(QStringLiteral("btn_SortLevel1"));
    btn_SortLevel2 = sortButton(QStringLiteral("reg тексту"),
                                {{QStringLiteral("правилу"), 1}, {QStringLiteral("контексту"), 2}}, false);
    btn_SortLevel2->setObjectName(QStringLiteral("btn_SortLevel2"));
    gv->addWidget(chk_Morfology, 0, 0, 1, 2);
    gv->addWidget(new QLabel(QStringLiteral("по"), grp_Sort), 1, 0);
    gv->addWidget(btn_SortLevel1, 1, 1);
    gv->addWidget(new QLabel(QStringLiteral("затем по"), grp_Sort), 2, 0);
    gv->addWidget(btn_SortLevel2, 2, 1);
    grp_Sort->hide();
    v->addWidget(grp_Sort);

    btn_Replace = new QPushButton(QStringLiteral("заменить"), this);
    btn_Replace->setObjectName(QStringLiteral("btn_Replace"));
    btn_Replace->setFixedSize(99, 26);
    connect(btn_Replace, &QPushButton::clicked, replace, &QAction::trigger);
    btn_Replace->hide();
    v->addWidget(btn_Replace, 0, Qt::AlignRight);
    v->addStretch(1);
    SetTabOrder();
    // 191 pixels hold every caption in the narrow fonts the panel was drawn for; wider fonts widen it
    // rather than cut the filter captions.
    // (The groups shown only after a run count too.)
    const QMargins m = v->contentsMargins();
    int needed = 191;
    for (QWidget* group : {static_cast<QWidget*>(grp_Search), static_cast<QWidget*>(grp_Filter),
                           static_cast<QWidget*>(grp_Sort)})
        needed = qMax(needed, group->sizeHint().width() + m.left() + m.right());
    setFixedWidth(needed);
    // Shown only for the sources that have them; they count for the width all the same.
    chk_SearchAllText->hide();
    cmb_Story->hide();
}

QWidget* TDControlPanel::CreateFilterGroup(QAction* filterClear) {
    grp_Filter = new QGroupBox(QStringLiteral(" фильтрация "), this);
    grp_Filter->setObjectName(QStringLiteral("grp_Filter"));
    auto* v = new QVBoxLayout(grp_Filter);
    v->setSpacing(1);
    auto box = [this, v](const QString& caption, const char* name, int tag, const QString& hint = QString(),
                         int indent = 0) {
        auto* b = new QCheckBox(caption, grp_Filter);
        b->setObjectName(QString::fromLatin1(name));
        b->setProperty("tag", tag);
        b->setToolTip(hint);
        b->setChecked(true);
        connect(b, &QCheckBox::clicked, this, [this, b] { FilterBoxClicked(b); });
        if (indent > 0) {
            auto* row = new QHBoxLayout;
            row->setContentsMargins(indent, 0, 0, 0);
            row->addWidget(b);
            v->addLayout(row);
        } else {
            v->addWidget(b);
        }
        fFilterChecks.append(b);
        return b;
    };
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
    fFilterRLChecks = {chk_FilterR2, chk_FilterR1, chk_FilterR1no, chk_FilterR0, chk_FilterR2no};
    for (QCheckBox* b : fFilterRLChecks)
        b->installEventFilter(this);

    auto* custom = new QHBoxLayout;
    edt_FilterCustom = new QLineEdit(grp_Filter);
    edt_FilterCustom->setObjectName(QStringLiteral("edt_FilterCustom"));
    edt_FilterCustom->setToolTip(QStringLiteral("Произвольный текст"));
    edt_FilterCustom->setPlaceholderText(QStringLiteral("текст, Enter"));
    edt_FilterCustom->setProperty("tag", 0);
    btn_FilterCustomApply = new TDButton(grp_Filter);
    btn_FilterCustomApply->setObjectName(QStringLiteral("btn_FilterCustomApply"));
    btn_FilterCustomApply->setText(QStringLiteral("»"));
    btn_FilterCustomApply->setFixedSize(22, 21);
    btn_FilterCustomApply->setToolTip(QStringLiteral("фильтровать по тексту"));
    btn_FilterCustomApply->setFocusPolicy(Qt::TabFocus);
    connect(btn_FilterCustomApply, &TDButton::clicked, this, [this] { ToggleCustomFilter(); });
    // Enter in the box filters by the text it holds now.
    connect(edt_FilterCustom, &QLineEdit::returnPressed, this, &TDControlPanel::ApplyCustomFilterText);
    custom->addWidget(edt_FilterCustom, 1);
    custom->addWidget(btn_FilterCustomApply);
    v->addLayout(custom);
    btn_FilterClear = new QPushButton(QStringLiteral("Отмена"), grp_Filter);
    btn_FilterClear->setObjectName(QStringLiteral("btn_FilterClear"));
    btn_FilterClear->setToolTip(QStringLiteral("обновить фильтр"));
    connect(btn_FilterClear, &QPushButton::clicked, filterClear, &QAction::trigger);
    v->addWidget(btn_FilterClear, 0, Qt::AlignRight);
    grp_Filter->setFixedHeight(255);
    grp_Filter->hide();
    return grp_Filter;
}

void TDControlPanel::SetStoryChoices(const QStringList& stories) {
    QStringList shown;
    for (int i = 0; i < cmb_Story->count(); ++i)
        shown << cmb_Story->itemText(i);
    if (shown != stories) {
        const QSignalBlocker block(cmb_Story);
        cmb_Story->clear();
        cmb_Story->addItems(stories);
        for (int i = 0; i < stories.size(); ++i)
            cmb_Story->setItemData(i, stories[i], Qt::ToolTipRole);
        cmb_Story->setCurrentIndex(stories.isEmpty() ? -1 : 0);
    }
    cmb_Story->setVisible(!stories.isEmpty());
}

int TDControlPanel::ChosenStory() const {
    return cmb_Story->isHidden() ? -1 : cmb_Story->currentIndex();
}

int TDControlPanel::SearchOneTwo() const {
    const bool one = chk_SearchOne->isChecked();
    const bool two = chk_SearchTwo->isChecked();
    return one && two ? 3 : one ? 1 : two ? 2 : 0;
}

void TDControlPanel::ShowRunStart(int steps) {
    grp_Search->hide();
    btn_Replace->hide();
    ProgressBar->setValue(0);
    pnl_Info->show();
    ProgressBar->show();
    ProgressBar->setMaximum(qMax(1, steps));
    // The counts are the document's, not the run's steps: blank until the source has counted them.
    lbl_WordsCount->clear();
    lbl_ParagraphsCount->clear();
}

void TDControlPanel::SetStepCount(int steps) {
    ProgressBar->setMaximum(qMax(1, steps));
}

void TDControlPanel::ShowDocumentCounts(qint64 words, qint64 paragraphs) {
    lbl_WordsCount->setText(Thousands(words));
    lbl_ParagraphsCount->setText(Thousands(paragraphs));
}

void TDControlPanel::ShowRunProgress(int step, int added, int found, qint64 elapsedMs, int page) {
    ProgressBar->setValue(qMin(step, ProgressBar->maximum()));
    const double elapsed = double(elapsedMs) / 1000.0;
    lbl_TimeElapsed->setText(Clock(elapsed));
    const int p = ProgressBar->value();
    if (p > 0)
        lbl_TimeRemain->setText(Clock(ProgressBar->maximum() * elapsed / p - elapsed));
    if (elapsed > 0)
        lbl_WordsPerSecond->setText(QString::asprintf("%5.1f", double(found) / elapsed));
    lbl_WordsAdded->setText(QString::number(added));
    if (page > 0)
        lbl_CurrentPage->setText(QString::number(page));
}

void TDControlPanel::ShowRunEnd() {
    ShowListGroups(true);
    pnl_Info->hide();
}

void TDControlPanel::ShowReplaceStart(int total) {
    pnl_Info->show();
    ProgressBar->show();
    grp_Filter->hide();
    grp_Sort->hide();
    ProgressBar->setMaximum(qMax(1, total));
}

void TDControlPanel::ShowReplaceProgress(int done, int total, qint64 elapsedMs) {
    ProgressBar->setValue(done);
    const double elapsed = double(elapsedMs) / 1000.0;
    lbl_TimeElapsed->setText(Clock(elapsed));
    if (done > 0)
        lbl_TimeRemain->setText(Clock(total * elapsed / done - elapsed));
}

void TDControlPanel::ShowReplaceEnd() {
    pnl_Info->hide();
    grp_Filter->show();
    grp_Sort->show();
}

void TDControlPanel::ClearRunInfo() {
    for (QLabel* l : {lbl_ParagraphsCount, lbl_TimeElapsed, lbl_TimeRemain, lbl_WordsCount,
                      lbl_WordsPerSecond, lbl_WordsAdded})
        l->clear();
}

void TDControlPanel::ShowListGroups(bool show) {
    grp_Filter->setVisible(show);
    grp_Sort->setVisible(show);
    btn_Replace->setVisible(show);
}

bool TDControlPanel::CustomFilterOn() const {
    return edt_FilterCustom->property("tag").toInt() == 1;
}

QString TDControlPanel::CustomFilterText() const {
    return edt_FilterCustom->text();
}

void TDControlPanel::ToggleCustomFilter() {
    const bool on = !CustomFilterOn();
    edt_FilterCustom->setProperty("tag", on ? 1 : 0);
    btn_FilterCustomApply->SetDowned(on);
    Q_EMIT FilterApplyRequested();
}

void TDControlPanel::ApplyCustomFilterText() {
    // A text switches the filter on, an empty box switches it off; either way the list follows the box.
    const bool on = !edt_FilterCustom->text().isEmpty();
    edt_FilterCustom->setProperty("tag", on ? 1 : 0);
    btn_FilterCustomApply->SetDowned(on);
    Q_EMIT FilterApplyRequested();
}

void TDControlPanel::SetTabOrder() {
    // Down the panel as it is drawn: the search options, the filter boxes, the free text with its
    // switch, sorting, the replace button.
    QList<QWidget*> order = {
        chk_SearchWordsWithYo, chk_SearchOne, chk_SearchTwo,      img_RuleCount, chk_SearchAllText,
        rdb_FindActiveStory,   cmb_Story,     rdb_FindAllStories, btn_Search,    btn_Stop};
    order << QList<QWidget*>(fFilterChecks.begin(), fFilterChecks.end());
    order << edt_FilterCustom << btn_FilterCustomApply << btn_FilterClear << chk_Morfology << btn_SortLevel1
          << btn_SortLevel2 << btn_Replace;
    for (int i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
}

QWidget* TDControlPanel::LastInTabOrder() const {
    return btn_Replace;
}

void TDControlPanel::ResetFilterBoxes() {
    for (QCheckBox* b : fFilterChecks) {
        const QSignalBlocker block(b);
        b->setChecked(true);
        b->setVisible(true);
    }
    grp_Filter->setFixedHeight(255);
    edt_FilterCustom->setProperty("tag", 0);
    btn_FilterCustomApply->SetDowned(false);
}

void TDControlPanel::FilterBoxClicked(QCheckBox* box) {
    const int bit = box->property("tag").toInt();
    if (box == chk_FilterTwo) {
        // Without ambiguous words the ratings mean nothing: their boxes go.
        const bool on = chk_FilterTwo->isChecked();
        for (QCheckBox* b : fFilterRLChecks)
            b->setVisible(on);
        grp_Filter->setFixedHeight(on ? 255 : 170);
    }
    Q_EMIT FilterBitFlipped(TDFilterBit(bit));
    if (!fAltPressed)
        Q_EMIT FilterApplyRequested();
}

bool TDControlPanel::eventFilter(QObject* watched, QEvent* event) {
    if (auto* box = qobject_cast<QCheckBox*>(watched); box && fFilterRLChecks.contains(box)) {
        if (event->type() == QEvent::MouseButtonPress) {
            const auto* me = static_cast<QMouseEvent*>(event);
            FilterRatingPressed(box, me->modifiers(), me->buttons());
        } else if (event->type() == QEvent::MouseButtonRelease && fAltPressed) {
            // The box toggles itself while it handles the release; finish after that.
            QTimer::singleShot(0, this, [this, box] { FilterRatingReleased(box); });
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TDControlPanel::FilterRatingPressed(QCheckBox* box, Qt::KeyboardModifiers modifiers,
                                         Qt::MouseButtons buttons) {
    fAltPressed = modifiers == Qt::AltModifier && buttons == Qt::LeftButton;
    int others = 0;
    for (QCheckBox* b : fFilterRLChecks) {
        if (b != box && b->isChecked())
            ++others;
    }
    if (fAltPressed) {
        // Isolate the clicked rating, or bring all back when it is already alone.
        for (QCheckBox* b : fFilterRLChecks) {
            if (b == box)
                continue;
            const bool want = others == 0 ? true : others == 4 ? !b->isChecked() : false;
            if (b->isChecked() != want) {
                b->setChecked(want);
                FilterBoxClicked(b);
            }
        }
    }
    Q_EMIT FilterApplyRequested();
}

void TDControlPanel::FilterRatingReleased(QCheckBox* box) {
    if (fAltPressed && !box->isChecked()) {
        box->setChecked(true);
        FilterBoxClicked(box);
    }
    fAltPressed = false;
}
