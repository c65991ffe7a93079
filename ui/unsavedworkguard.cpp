#include "ui/unsavedworkguard.h"

#include "review/reviewsession.h"
#include "ui/messageboxes.h"

#include <QFileInfo>
#include <QMessageBox>

namespace {

// What the user chose in a question before unsaved work would be dropped. A box closed with Esc or
// its close box answers Cancel: stay.
enum class TDKeepWork { Save, Drop, Stay };

TDKeepWork KeepWorkAnswer(int button) {
    switch (button) {
    case QMessageBox::Save:
        return TDKeepWork::Save;
    case QMessageBox::Cancel:
    case QMessageBox::No:
    case QMessageBox::Abort:
        return TDKeepWork::Stay;
    default:
        return TDKeepWork::Drop;
    }
}

// The one question before unsaved work is dropped: what is unsaved, then either the offer to save it
// first (saveCaption on the save button) or, when it cannot be saved now, whether to go on without.
TDKeepWork AskKeepWork(TDMessageBoxes& messages, const QString& unsaved, bool canSave,
                       const QString& saveFirst, const QString& saveCaption) {
    const int answer = messages.Show(
        QMessageBox::Question, unsaved + (canSave ? saveFirst : QStringLiteral("Продолжить без сохранения?")),
        (canSave ? QMessageBox::Save : QMessageBox::NoButton) | QMessageBox::Discard | QMessageBox::Cancel,
        {{QMessageBox::Save, saveCaption},
         {QMessageBox::Discard, QStringLiteral("Не сохранять")},
         {QMessageBox::Cancel, QStringLiteral("Отмена")}});
    return KeepWorkAnswer(answer);
}

} // namespace

bool TDUnsavedWorkGuard::ConfirmDropChanges(const QString& before) {
    // Replacements that no "Сохранить как..." has written.
    if (fSession.DocumentChanged()) {
        const TDKeepWork keep = AskKeepWork(
            fMessages,
            QStringLiteral(
                "В документе «%1» сделаны замены, но он не сохранён (команда «Сохранить как...»). ")
                .arg(QFileInfo(fSession.Source().FileName()).fileName()),
            fSession.Source().CanSave(), QStringLiteral("Сохранить его перед %1?").arg(before),
            QStringLiteral("Сохранить как..."));
        switch (keep) {
        case TDKeepWork::Stay:
            return false;
        case TDKeepWork::Save:
            fSavers.SaveDocument();
            if (fSession.DocumentChanged())
                return false; // not saved: nothing is dropped
            break;
        case TDKeepWork::Drop:
            break;
        }
    }
    return ConfirmDropDecisions(before);
}

bool TDUnsavedWorkGuard::ConfirmDropDecisions(const QString& before) {
    // Decisions that no replacement list holds.
    if (!fSession.NeedToSave() || fSession.Words2Replace().Count() == 0)
        return true;
    const TDKeepWork keep =
        AskKeepWork(fMessages, QStringLiteral("Решения по списку замен не сохранены. "),
                    fSavers.CanSaveList(), QStringLiteral("Сохранить список замен перед %1?").arg(before),
                    QStringLiteral("Сохранить список замен..."));
    switch (keep) {
    case TDKeepWork::Stay:
        return false;
    case TDKeepWork::Save:
        return fSavers.SaveList(); // goes on only when the list was written
    case TDKeepWork::Drop:
        break;
    }
    return true;
}
