#pragma once

#include <QString>

// What the window shows of the host's active document.
struct TDHostSyncInfo {
    int DocumentCount = 0;     // open documents; the rest is empty when there are none
    int StoryCount = 0;        // stories of the active document
    QString FileNameOpened;    // its file name, or "Документ не был сохранён"
    QString AllStoriesCaption; // "все Stories [N]"
};
