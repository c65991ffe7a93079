/*
 * Builds the search options group: checkboxes for which words to look for and where, a button that
 * toggles the rule-count mode, story radio buttons with a story combo box, and a button that
 * triggers the find-all action. The caller reads the choices through the getters and adapts the
 * box to the source with SetStoryChoices, ShowSourceOptions, HideSourceOnlyOptions and
 * SetAllStoriesCaption. The rule-count button holds its state in fAllRules and shows it through
 * its icon, text and tooltip. The combo box is visible only while it has stories, and ChosenStory
 * reports -1 while it is hidden.
 */
#include "ui/searchbox.h"

#include "ui/infoicons.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

TDSearchBox::TDSearchBox(QAction* findAll, QWidget* parent)
    : QGroupBox(QStringLiteral(" параметры поиска "), parent) {
    setObjectName(QStringLiteral("grp_Search"));
    auto* sv = new QVBoxLayout(this);
    chk_SearchWordsWithYo = new QCheckBox(QStringLiteral("искать слова с «ё»"), this);
    chk_SearchWordsWithYo->setObjectName(QStringLiteral("chk_SearchWordsWithYo"));
    chk_SearchWordsWithYo->setToolTip(QStringLiteral("Искать в тексте слова, в которых есть «ё»"));
    chk_SearchOne = new QCheckBox(QStringLiteral("искать 1 (е)"), this);
    chk_SearchOne->setObjectName(QStringLiteral("chk_SearchOne"));
    chk_SearchOne->setToolTip(QStringLiteral("искать однозначные слова: те, что пишутся только через «ё» "
                                             "(ещё, пришёл); их вхождения сразу отмечены к замене"));
    chk_SearchTwo = new QCheckBox(QStringLiteral("искать 2 (е|ё)"), this);
    chk_SearchTwo->setObjectName(QStringLiteral("chk_SearchTwo"));
    chk_SearchTwo->setToolTip(
        QStringLiteral("искать неоднозначные слова: те, что пишутся и через «е», и через "
                       "«ё» (все/всё, небо/нёбо); программа оценивает их по контексту, "
                       "решает человек"));
    // Both boxes start ticked, so SearchOneTwo starts at 3.
    chk_SearchOne->setChecked(true);
    chk_SearchTwo->setChecked(true);
    // The two can't both be cleared: clearing one while the other is cleared ticks it again.
    for (QCheckBox* box : {chk_SearchOne, chk_SearchTwo}) {
        // clicked comes only from user interaction, not from setChecked. When a click clears the
        // last ticked box, that box is ticked again, so clicks alone can never bring SearchOneTwo
        // to 0.
        connect(box, &QCheckBox::clicked, this, [this, box] {
            if (!chk_SearchOne->isChecked() && !chk_SearchTwo->isChecked())
                box->setChecked(true);
        });
    }
    img_RuleCount = new QToolButton(this);
    img_RuleCount->setObjectName(QStringLiteral("img_RuleCount"));
    img_RuleCount->setAutoRaise(true);
    // The mark says in words what it chooses; its hint says more.
    img_RuleCount->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    img_RuleCount->setIcon(InfoIcons::RuleCount(false));
    UpdateRuleCountHint();
    // Each click flips fAllRules and then redraws the icon, text and tooltip from the new value,
    // so all three stay in step with it.
    connect(img_RuleCount, &QToolButton::clicked, this, [this] {
        fAllRules = !fAllRules;
        img_RuleCount->setIcon(InfoIcons::RuleCount(fAllRules));
        UpdateRuleCountHint();
    });
    // Under "искать 2", which it belongs to.
    auto* twoRow = new QHBoxLayout;
    // The left margin indents the button under "искать 2".
    twoRow->setContentsMargins(16, 0, 0, 0);
    twoRow->addWidget(img_RuleCount);
    twoRow->addStretch(1);
    chk_SearchAllText = new QCheckBox(QStringLiteral("искать в таблицах и сносках"), this);
    chk_SearchAllText->setObjectName(QStringLiteral("chk_SearchAllText"));
    chk_SearchAllText->setToolTip(QStringLiteral("Искать и в ячейках таблиц, и в сносках: без этого "
                                                 "анализируется только основной текст"));
    rdb_FindActiveStory = new QRadioButton(QStringLiteral("текущий Story"), this);
    rdb_FindAllStories = new QRadioButton(QStringLiteral("все Stories"), this);
    rdb_FindActiveStory->setObjectName(QStringLiteral("rdb_FindActiveStory"));
    rdb_FindAllStories->setObjectName(QStringLiteral("rdb_FindAllStories"));
    // Searching all stories is the default.
    rdb_FindAllStories->setChecked(true);
    // Where no selection in a host tells the current story, it is chosen here; choosing one selects
    // "текущий Story".
    cmb_Story = new QComboBox(this);
    cmb_Story->setObjectName(QStringLiteral("cmb_Story"));
    cmb_Story->setToolTip(QStringLiteral("материал, который анализирует «текущий Story»"));
    // The width follows a minimum of eight characters rather than the longest story name; each
    // item's tooltip holds its full name.
    cmb_Story->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    cmb_Story->setMinimumContentsLength(8);
    // activated fires only on a user choice, so the programmatic rebuild in SetStoryChoices does
    // not select "текущий Story".
    connect(cmb_Story, &QComboBox::activated, this, [this] { rdb_FindActiveStory->setChecked(true); });
    btn_Search = new QPushButton(QStringLiteral("найти"), this);
    btn_Search->setObjectName(QStringLiteral("btn_Search"));
    btn_Search->setToolTip(QStringLiteral("Найти слова, пишущиеся через «ё»"));
    connect(btn_Search, &QPushButton::clicked, findAll, &QAction::trigger);
    sv->addWidget(chk_SearchWordsWithYo);
    sv->addWidget(chk_SearchOne);
    sv->addWidget(chk_SearchTwo);
    sv->addLayout(twoRow);
    sv->addWidget(chk_SearchAllText);
    sv->addWidget(rdb_FindActiveStory);
    sv->addWidget(cmb_Story);
    sv->addWidget(rdb_FindAllStories);
    sv->addWidget(btn_Search, 0, Qt::AlignRight);
}

void TDSearchBox::UpdateRuleCountHint() {
    // Both the visible text and the tooltip are derived from fAllRules alone.
    img_RuleCount->setText(fAllRules ? QStringLiteral("«всё»: все правила")
                                     : QStringLiteral("«всё»: первое правило"));
    img_RuleCount->setToolTip(
        fAllRules ? QStringLiteral("для слова «всё» проверяются все правила: окно правил (R) покажет все "
                                   "совпавшие. Нажмите, чтобы проверять до первого совпавшего")
                  : QStringLiteral("для слова «всё» проверяется правило до первого совпавшего. Нажмите, "
                                   "чтобы проверять все правила (медленнее; окно правил покажет все)"));
}

bool TDSearchBox::SearchWordsWithYo() const {
    return chk_SearchWordsWithYo->isChecked();
}

void TDSearchBox::SetSearchWordsWithYo(bool value) {
    chk_SearchWordsWithYo->setChecked(value);
}

int TDSearchBox::SearchOneTwo() const {
    const bool one = chk_SearchOne->isChecked();
    const bool two = chk_SearchTwo->isChecked();
    // 1 means only the first box is ticked, 2 only the second, 3 both, and 0 neither.
    return one && two ? 3 : one ? 1 : two ? 2 : 0;
}

bool TDSearchBox::SearchAllText() const {
    return chk_SearchAllText->isChecked();
}

void TDSearchBox::SetSearchAllText(bool value) {
    chk_SearchAllText->setChecked(value);
}

bool TDSearchBox::ActiveStoryOnly() const {
    return rdb_FindActiveStory->isChecked();
}

void TDSearchBox::SetStoryChoices(const QStringList& stories) {
    QStringList shown;
    for (int i = 0; i < cmb_Story->count(); ++i)
        shown << cmb_Story->itemText(i);
    // The combo box is rebuilt only when the list differs, so repeated calls keep the user's
    // choice. For example, with "A, B" and B chosen, passing "A, B" again keeps B, while passing
    // "A, C" resets to A. The blocker keeps the rebuild's index changes from emitting signals.
    if (shown != stories) {
        const QSignalBlocker block(cmb_Story);
        cmb_Story->clear();
        cmb_Story->addItems(stories);
        for (int i = 0; i < stories.size(); ++i)
            cmb_Story->setItemData(i, stories[i], Qt::ToolTipRole);
        cmb_Story->setCurrentIndex(stories.isEmpty() ? -1 : 0);
    }
    // With no stories the combo box is hidden, which makes ChosenStory return -1.
    cmb_Story->setVisible(!stories.isEmpty());
}

int TDSearchBox::ChosenStory() const {
    // While the combo box is shown, this is its current index, which can still be -1 if nothing is
    // selected.
    return cmb_Story->isHidden() ? -1 : cmb_Story->currentIndex();
}

void TDSearchBox::SetAllStoriesCaption(const QString& caption) {
    rdb_FindAllStories->setText(caption);
}

void TDSearchBox::ShowSourceOptions(bool stories, bool tablesAndNotes) {
    // cmb_Story is not touched here; its visibility comes from SetStoryChoices and
    // HideSourceOnlyOptions.
    rdb_FindActiveStory->setVisible(stories);
    rdb_FindAllStories->setVisible(stories);
    chk_SearchAllText->setVisible(tablesAndNotes);
}

void TDSearchBox::HideSourceOnlyOptions() {
    // ChosenStory returns -1 until a later SetStoryChoices with stories shows the combo box again.
    chk_SearchAllText->hide();
    cmb_Story->hide();
}

QList<QWidget*> TDSearchBox::TabChain() const {
    // The order matches the layout from top to bottom, with the rule-count button after "искать
    // 2".
    return {chk_SearchWordsWithYo, chk_SearchOne, chk_SearchTwo,      img_RuleCount, chk_SearchAllText,
            rdb_FindActiveStory,   cmb_Story,     rdb_FindAllStories, btn_Search};
}
