/*
 * Returns the fixed Russian texts the window shows in the host modes, with a carriage return
 * between the lines of a message.
 */
#include "hosts/story/hostmessages.h"

#include "hosts/story/scripterror.h"

QString InDesignConnectionErrorText() {
    return QStringLiteral("InDesign — ошибка соединения.\rПерезапустите и попробуйте снова");
}

QString InCopyConnectionErrorText() {
    return QStringLiteral("InCopy — ошибка соединения.\rПерезапустите и попробуйте снова");
}

QString NothingSelectedText() {
    return QStringLiteral("Похоже, что ничего не выделено.\rВыделите объект поиска и попробуйте ещё раз.");
}

// Both of the host's "element does not exist" texts become the nothing-selected hint, because that
// error is how an empty selection shows up in a run.
QString RunErrorMessage(const QString& errorText) {
    return IsNoSuchMemberError(errorText) ? NothingSelectedText() : errorText;
}

QString ActiveStoryCaption() {
    return QStringLiteral("текущий Story");
}

QString ActiveStoryHint() {
    return QStringLiteral("должен быть выбран какой-либо  тектовый блок");
}

QString AllStoriesCaption(int storyCount) {
    return QStringLiteral("все Stories [%1]").arg(storyCount);
}

QString DocumentNotSavedText() {
    return QStringLiteral("Документ не был сохранён");
}

QString NoOpenDocumentsCaption() {
    return QStringLiteral("нет открытых документов");
}
