#pragma once

#include "core/error.h"

// A failure reported by Word (or what stands in its place), carrying the host's own text.
class TDWordError : public TDError {
public:
    explicit TDWordError(const QString& message, bool hostLost = false)
        : TDError(message), fHostLost(hostLost) {}

    // The connection to the host broke (the host was closed or crashed): every later call would fail
    // the same way until the program connects again.
    bool HostLost() const { return fHostLost; }

private:
    bool fHostLost = false;
};
