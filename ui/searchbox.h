#pragma once

#include <QGroupBox>
#include <QList>

class QAction;
class QCheckBox;
class QComboBox;
class QPushButton;
class QRadioButton;
class QToolButton;

// The search options at the top of the control panel: words with «ё», the two kinds of words, the
// all-rules switch, tables and notes, the story to analyse, and the button that starts a run.
class TDSearchBox : public QGroupBox {
    Q_OBJECT
public:
    // The button triggers findAll.
    TDSearchBox(QAction* findAll, QWidget* parent);

    // "искать слова с «ё»".
    bool SearchWordsWithYo() const;
    void SetSearchWordsWithYo(bool value);
    // "искать 1 (е)" / "искать 2 (е|ё)" as the search restriction: 1, 2 or 3 for both.
    int SearchOneTwo() const;
    // The all-rules switch beside "искать 2".
    bool AllRules() const { return fAllRules; }
    // "искать в таблицах и сносках".
    bool SearchAllText() const;
    void SetSearchAllText(bool value);
    // "текущий Story" is chosen (else all stories).
    bool ActiveStoryOnly() const;
    // The stories to choose the current story from (each one's number and first words); an empty list
    // hides the choice. The choice stays when the list is the same, else the first story is chosen.
    void SetStoryChoices(const QStringList& stories);
    // The story chosen (from 0); -1 when the choice is hidden (the host's selection decides).
    int ChosenStory() const;
    // The caption of "все Stories" as the host names its stories.
    void SetAllStoriesCaption(const QString& caption);
    // Which options the source has: the stories' switches, tables and notes.
    void ShowSourceOptions(bool stories, bool tablesAndNotes);
    // Hides the options only some sources have (once the panel's width has counted them).
    void HideSourceOnlyOptions();
    // The box's controls in tab order.
    QList<QWidget*> TabChain() const;

private:
    void UpdateRuleCountHint();

    QCheckBox* chk_SearchWordsWithYo = nullptr;
    QCheckBox* chk_SearchOne = nullptr;
    QCheckBox* chk_SearchTwo = nullptr;
    QToolButton* img_RuleCount = nullptr;
    QCheckBox* chk_SearchAllText = nullptr;
    QRadioButton* rdb_FindActiveStory = nullptr;
    QComboBox* cmb_Story = nullptr;
    QRadioButton* rdb_FindAllStories = nullptr;
    QPushButton* btn_Search = nullptr;
    bool fAllRules = false;
};
