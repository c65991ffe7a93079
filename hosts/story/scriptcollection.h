#pragma once

#include "hosts/story/scripterror.h"

#include <functional>
#include <memory>

// A collection of the scripting interface: a number of elements, each reached by its number from 1
// (the collection's default member). Elements are made when asked for.
template <class T> class TDScriptCollection {
public:
    using Counter = std::function<int()>;
    using Maker = std::function<std::shared_ptr<T>(int index)>; // index from 1, already checked

    TDScriptCollection(Counter count, Maker make) : fCount(std::move(count)), fMake(std::move(make)) {}

    // The number of elements (cnte).
    int cnte() const { return fCount(); }
    // The element with that number, counted from 1; fails with the host's "does not exist" text.
    std::shared_ptr<T> Item(int index) const {
        if (index < 1 || index > fCount())
            throw TDScriptError(NoSuchMemberText());
        return fMake(index);
    }

private:
    Counter fCount;
    Maker fMake;
};
