#pragma once

#include "core/types.h"
#include "review/documentsource.h"

#include <memory>

// The document source of a kind chosen at start-up.
std::unique_ptr<TDDocumentSource> CreateDocumentSource(TDOleServer kind);

// Whether a source of that kind can serve documents now (the start-up choice enables it).
bool DocumentSourceAvailable(TDOleServer kind);
