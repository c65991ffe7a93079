#pragma once

#include "hosts/story/scriptstory.h"

#include <QList>
#include <memory>

// The stories an InDesign or InCopy run analyses, in order. An occurrence names its story by the story's
// own number in the document (pidx - 1), not by its place in this list.
using TDScriptStories = QList<std::shared_ptr<TDScriptStory>>;
