#pragma once

#include "hosts/scriptstory.h"

#include <QList>
#include <memory>

// The stories an InDesign or InCopy run analyses, in order; an occurrence's StoryID is its index here.
using TDScriptStories = QList<std::shared_ptr<TDScriptStory>>;
