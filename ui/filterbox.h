#pragma once

#include "core/filterbits.h"

#include <QGroupBox>
#include <QList>

#include <functional>

class QAction;
class QCheckBox;
class QLineEdit;
class QMenu;
class QPushButton;
class TDButton;

// The filter boxes of the control panel: the kinds of words, the five ratings, the decisions, and a
// free text. It reports flipped bits and asks for the filter to be applied; the window applies it.
class TDFilterBox : public QGroupBox {
    Q_OBJECT
public:
    // "Отмена" triggers filterClear.
    TDFilterBox(QAction* filterClear, QWidget* parent);

    // The free-text filter: whether "»" is down, and the text.
    bool CustomFilterOn() const;
    QString CustomFilterText() const;
    // "»": switches the free-text filter and asks for the filter to be applied.
    void ToggleCustomFilter();
    // Enter in the free-text box: the filter is on while the box holds a text, and is applied.
    void ApplyCustomFilterText();
    // Ticks every box again and lifts "»" (no signal).
    void Reset();
    // A click on a box: its bit flips; the filter applies unless an Alt-click is in progress.
    void BoxClicked(QCheckBox* box);
    // Shows only the rating of box (one of the five rating boxes), or all five again when it is already
    // the only one, and applies the filter: what Alt+click does, also from the box's context menu
    // ("только эта оценка") and from the keyboard (Shift+Space on the box), since desktops often take
    // Alt+click to move windows.
    void IsolateRating(QCheckBox* box);
    // Ticks the five rating boxes again and applies the filter ("Все оценки").
    void ShowAllRatings();
    // Tests answer the rating boxes' context menu instead of the user (the action chosen, or null).
    std::function<QAction*(QMenu*)> MenuAnswerHook;
    // The box's controls in tab order.
    QList<QWidget*> TabChain() const;

Q_SIGNALS:
    // A box's bit flipped.
    void FilterBitFlipped(TDFilterBit bit);
    // The filter is to be applied to the list.
    void FilterApplyRequested();

protected:
    // Alt-clicks on the rating boxes.
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // The free-text box's placeholder and the caption of "»" in the palette's colours: as they are where
    // they read on their background, lighter on a dark palette.
    void FollowPalette();
    void RatingPressed(QCheckBox* box, Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons);
    void RatingReleased(QCheckBox* box);

    QCheckBox* chk_FilterOne = nullptr;
    QCheckBox* chk_FilterTwo = nullptr;
    QCheckBox* chk_FilterR2 = nullptr;
    QCheckBox* chk_FilterR1 = nullptr;
    QCheckBox* chk_FilterR0 = nullptr;
    QCheckBox* chk_FilterR1no = nullptr;
    QCheckBox* chk_FilterR2no = nullptr;
    QCheckBox* chk_FilterYoInDoc = nullptr;
    QCheckBox* chk_FilterChecked = nullptr;
    QCheckBox* chk_FilterUnChecked = nullptr;
    QCheckBox* chk_FilterUnSeen = nullptr;
    QList<QCheckBox*> fRatingChecks; // the five rating boxes
    QList<QCheckBox*> fChecks;       // all eleven
    QLineEdit* edt_FilterCustom = nullptr;
    TDButton* btn_FilterCustomApply = nullptr;
    QPushButton* btn_FilterClear = nullptr;
    bool fAltPressed = false;
};
