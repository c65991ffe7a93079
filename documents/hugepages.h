#pragma once

#include <QtGlobal>

// Asks the kernel to back the whole 2 MiB pages inside [data, data + size) with huge pages, where it
// offers them (Linux, transparent huge pages in "madvise" mode): a big buffer that is filled once then
// costs one page fault per 2 MiB instead of one per 4 KiB. Call it before the buffer is written. Does
// nothing for buffers of less than a few huge pages, and nothing where the kernel has no such advice.
void AdviseHugePages(void* data, qint64 size);
