/*
 * Builds documents from story texts, saved only when a file name is given, and sets a selection
 * after checking that it fits inside an existing story.
 */
#include "hosts/story/storydocument.h"

#include "hosts/story/scripterror.h"

std::shared_ptr<TDStoryDocument> TDStoryDocument::FromTexts(const QStringList& stories,
                                                            const QString& fileName) {
    auto doc = std::make_shared<TDStoryDocument>();
    for (const QString& text : stories)
        doc->AddStory(std::make_shared<TDStoryModel>(text));
    doc->SetFileName(fileName);
    doc->SetSaved(!fileName.isEmpty());
    return doc;
}

void TDStoryDocument::Select(int story, qsizetype start, qsizetype length) {
    // A stretch may end at the text size, so an insertion point after the last character passes.
    if (story < 0 || story >= fStories.size() || start < 0 || length < 0 ||
        start + length > fStories[story]->Text().size())
        throw TDScriptError(NoSuchMemberText());
    fSelection = {story, start, length};
}
