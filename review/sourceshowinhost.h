#pragma once

class TDContextEntry;

// A source whose host application has a window of its own that can show an occurrence (Word).
class TDSourceShowInHost {
public:
    virtual ~TDSourceShowInHost() = default;

    // Shows the occurrence in the host's window (the list's focus moved to it).
    virtual void ShowOccurrence(const TDContextEntry& entry) = 0;
};
