#pragma once

#include "review/documentsource.h"

// A host source whose host cannot be reached: it holds no document, and a run or a replacement says
// that the mode is not available.
class TDHostPlaceholderSource : public TDDocumentSource {
public:
    explicit TDHostPlaceholderSource(TDOleServer kind) : fKind(kind) {}
    TDOleServer Kind() const override { return fKind; }
    bool HasDocument() const override { return false; }
    QString Caption() const override { return QString(); }
    QString FileName() const override { return QString(); }
    int StepCount() const override { return 0; }
    bool HasPages() const override { return fKind == osWord; }
    bool HasStories() const override { return fKind == osInDesign || fKind == osInCopy; }
    bool CanOpen(const QString&) const override { return false; }
    void Open(const QString& fileName, const std::function<void(qint64, qint64)>& progress) override;
    void Analyse(TDWords2Replace& words, TDWords2Replace& groups, TDContextEntries& entries,
                 const TDRunOptions& options, const TDDictionarySet& dicts, TDRunControl& control) override;
    TDReplaceReport Replace(TDContextEntries& entries,
                            const std::function<void(int, int)>& progress) override;

private:
    TDOleServer fKind;
};
