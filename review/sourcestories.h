#pragma once

#include <QString>
#include <QStringList>

// A source whose documents are made of stories (InDesign, InCopy): a run takes the current story or all
// of them.
class TDSourceStories {
public:
    virtual ~TDSourceStories() = default;

    // The stories to choose the current story from ("текущий Story"), each as its number and first words,
    // where the window tells the current story (TDRunOptions::ActiveStory) because no selection in a host
    // tells it; empty otherwise.
    virtual QStringList StoryChoices() const = 0;
    // The caption of the all-stories choice ("все Stories [N]").
    virtual QString AllStoriesCaption() const = 0;
};
