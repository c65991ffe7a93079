#pragma once

// A source whose document is laid out in pages (Word): the window shows the selection's page and the
// number of pages.
class TDSourcePages {
public:
    virtual ~TDSourcePages() = default;

    // The page of the selection and the number of pages; 0 when unknown.
    virtual int PageCurrent() = 0;
    virtual int PagesTotal() = 0;
};
