#pragma once

#include <QString>

// The window's texts for the InDesign and InCopy modes.

// The connection to the host failed.
QString InDesignConnectionErrorText(); // "InDesign — ошибка соединения.\rПерезапустите и попробуйте снова"
QString InCopyConnectionErrorText(); // "InCopy — ошибка соединения.\rПерезапустите и попробуйте снова"

// The message for a failed run: the hint about the selection when the host said that a requested
// element does not exist, otherwise the error's own text.
QString RunErrorMessage(const QString& errorText);
// "Похоже, что ничего не выделено.\rВыделите объект поиска и попробуйте ещё раз."
QString NothingSelectedText();

// The story choice of a run: "текущий Story" (with its hint) and "все Stories [N]".
QString ActiveStoryCaption();
QString ActiveStoryHint();
QString AllStoriesCaption(int storyCount);

// The file name shown for a document that was never saved: "Документ не был сохранён".
QString DocumentNotSavedText();
// The window's caption while the host has no document open: "нет открытых документов".
QString NoOpenDocumentsCaption();
