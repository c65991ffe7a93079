#pragma once

#include "hosts/story/storymodel.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <memory>

// A document of the in-memory host: its stories in order, its file name and saved state, and the
// current selection in it.
class TDStoryDocument {
public:
    // Where the selection stands: a story (from 0) and a stretch of its characters (0-based).
    struct Selection {
        int Story = -1; // -1: nothing selected
        qsizetype Start = 0;
        qsizetype Length = 0;
    };

    TDStoryDocument() = default;
    virtual ~TDStoryDocument() = default;
    TDStoryDocument(const TDStoryDocument&) = delete;
    TDStoryDocument& operator=(const TDStoryDocument&) = delete;

    // A document made of story texts, paragraphs separated by "\r"; saved when fileName is given.
    static std::shared_ptr<TDStoryDocument> FromTexts(const QStringList& stories,
                                                      const QString& fileName = QString());

    // The stories, in the host's order.
    const QList<std::shared_ptr<TDStoryModel>>& Stories() const { return fStories; }
    void AddStory(std::shared_ptr<TDStoryModel> story) { fStories.append(std::move(story)); }

    // The full file name; empty for a document never saved.
    const QString& FileName() const { return fFileName; }
    void SetFileName(const QString& v) { fFileName = v; }
    // The document has been saved to a file.
    bool Saved() const { return fSaved; }
    void SetSaved(bool v) { fSaved = v; }

    // The selection; Story is -1 when nothing is selected.
    const Selection& CurrentSelection() const { return fSelection; }
    // Selects length characters from start (0-based) of story (from 0); a length of 0 is an insertion
    // point. Throws TDScriptError when the story or the stretch does not exist.
    void Select(int story, qsizetype start, qsizetype length);
    void ClearSelection() { fSelection = Selection(); }

private:
    QList<std::shared_ptr<TDStoryModel>> fStories;
    QString fFileName;
    bool fSaved = false;
    Selection fSelection;
};
