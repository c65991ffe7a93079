#pragma once

#include "core/error.h"

// A failure reported by Word (or what stands in its place), carrying the host's own text.
class TDWordError : public TDError {
public:
    explicit TDWordError(const QString& message) : TDError(message) {}
};
