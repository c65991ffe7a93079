#pragma once

#include <QGroupBox>
#include <QList>

class QCheckBox;
class TDButton;

// The sorting box of the control panel: grouping by morphology, and the two sort levels, each a button
// with its menu.
class TDSortBox : public QGroupBox {
    Q_OBJECT
public:
    explicit TDSortBox(QWidget* parent);

    // "сгруппировать" as shown.
    bool Grouped() const;
    void SetGrouped(bool grouped);
    // The box's controls in tab order.
    QList<QWidget*> TabChain() const;

Q_SIGNALS:
    // "сгруппировать" clicked.
    void GroupingClicked(bool grouped);
    // A sort chosen: word forms (1 by word, 2 by count) or occurrences (1 by rule, 2 by context).
    void SortWordsChosen(int kind);
    void SortEntriesChosen(int kind);

protected:
    void changeEvent(QEvent* event) override;

private:
    // The sort buttons' captions in the palette's colours: black where it reads on the box's background,
    // the palette's text on a dark one.
    void FollowPalette();
    TDButton* SortButton(const QString& caption, const QList<QPair<QString, int>>& items, bool words);

    QCheckBox* chk_Morfology = nullptr;
    TDButton* btn_SortLevel1 = nullptr;
    TDButton* btn_SortLevel2 = nullptr;
};
