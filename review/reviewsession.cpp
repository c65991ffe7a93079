#include "review/reviewsession.h"

#include "core/contextentry.h"
#include "core/decisions.h"
#include "core/dictionaryset.h"
#include "core/error.h"
#include "core/orderings.h"
#include "core/word2replace.h"
#include "documents/replacementlist.h"
#include "review/sourcefactory.h"
#include "review/sourcelists.h"
#include "review/sourceopening.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTimer>

namespace {

// How often a run lets pending events through (milliseconds), whatever its steps take.
constexpr qint64 kEventsEveryMs = 40;

// Ends a replacement before its next occurrence when a stop was asked for: thrown from the progress that
// the source reports between occurrences, so that whatever it wrote before stays written and marked.
struct TDReplaceStopped {};

} // namespace

TDReviewSession::TDReviewSession(std::unique_ptr<TDDocumentSource> source, const TDDictionarySet* dicts,
                                 QObject* parent)
    : QObject(parent), fSource(std::move(source)), fDicts(dicts) {
    auto changed = [this](TDWord2Replace*, TDContextEntry*, TDCheckState) {
        fNeedToSave = true;
    };
    fWords2Replace.SetOnChangeCheckState(changed);
    fMorfs2Replace.SetOnChangeCheckState(changed);
}

TDReviewSession::~TDReviewSession() {
    // A run still on the stack (the window closing from inside it) ends at its next step.
    if (fRun)
        fRun->RequestStop();
}

void TDReviewSession::SetGrouped(bool grouped) {
    fGrouped = grouped;
    ApplyFilter();
}

// ---------------------------------------------------------------------------------------------
// The run

TDRunResult TDReviewSession::Analyse(const TDRunOptions& options, bool processEvents) {
    TDRunResult result;
    if (fRunning || !fSource->HasDocument()) {
        result.Refused = true;
        return result;
    }
    TDRunControl control;
    QElapsedTimer timer;
    timer.start();
    qint64 lastReport = -1000;
    int steps = fSource->StepCount();
    int lastStep = 0;
    int lastAdded = 0;
    int lastPage = 0;
    control.OnStepCount = [&](int count) {
        steps = count;
        Q_EMIT RunStepCount(steps);
    };
    control.OnDocumentCounts = [this](qint64 words, qint64 paragraphs) {
        Q_EMIT RunDocumentCounts(words, paragraphs);
    };
    // Progress and pending events at a steady pace: between steps, and also while a source walks text
    // that holds nothing to report.
    auto report = [&](bool force) {
        const qint64 now = timer.elapsed();
        if (!force && now - lastReport < kEventsEveryMs)
            return;
        lastReport = now;
        Q_EMIT RunProgress(lastStep, steps, lastAdded, now, lastPage);
        if (processEvents)
            QCoreApplication::processEvents();
    };
    control.OnFindWord = [&](QObject*, int added, int step, int page, int, int, TDSearchKind) {
        lastStep = step;
        lastAdded = added;
        lastPage = page;
        report(step + 1 == steps);
    };
    control.OnIdle = [&] {
        report(false);
    };
    const int before = fEntries.Count();
    fRunning = true;
    fRun = &control;
    Q_EMIT RunStarted(steps);
    try {
        fSource->Analyse(fWords2Replace, fMorfs2Replace, fEntries, options,
                         fDicts ? *fDicts : GlobalDictionaries(), control);
    } catch (const TDError& e) {
        result.Failed = true;
        result.Error = e.Message();
    } catch (const std::exception& e) {
        result.Failed = true;
        result.Error = QString::fromLocal8Bit(e.what());
    }
    fRun = nullptr;
    fRunning = false;
    result.Stopped = control.StopRequested();
    result.ElapsedMs = timer.elapsed();
    result.EntriesAdded = fEntries.Count() - before;
    Q_EMIT RunProgress(steps, steps, result.EntriesAdded, result.ElapsedMs, 0);
    // A failed run leaves nothing half-done.
    if (result.Failed)
        Clear();
    fNeedToSave = fEntries.Count() > 0;
    Q_EMIT RunFinished(result);
    if (!fDeferred.isEmpty())
        QTimer::singleShot(0, this, &TDReviewSession::RunDeferred);
    return result;
}

void TDReviewSession::RequestStop() {
    if (fRun)
        fRun->RequestStop();
}

bool TDReviewSession::WhenIdle(const std::function<void()>& command) {
    if (!fRunning && fDeferred.isEmpty()) {
        command();
        return true;
    }
    fDeferred.append(command);
    RequestStop();
    Q_EMIT CommandDeferred();
    return false;
}

void TDReviewSession::RunDeferred() {
    while (!fRunning && !fDeferred.isEmpty()) {
        const std::function<void()> command = fDeferred.takeFirst();
        command();
    }
}

// ---------------------------------------------------------------------------------------------
// The document

void TDReviewSession::OpenDocument(const QString& fileName,
                                   const std::function<void(qint64, qint64)>& progress) {
    if (fRunning)
        throw TDError(QStringLiteral("Идёт анализ текста: документ можно открыть после его окончания."));
    if (const QString refusal = OpenRefusal(fileName); !refusal.isEmpty())
        throw TDError(refusal);
    fSource->Opening()->Open(fileName, progress); // there when OpenRefusal found nothing
    // A new document starts a new review.
    fDocumentChanged = false;
    Clear();
}

QString TDReviewSession::OpenRefusal(const QString& fileName) const {
    if (!QFileInfo::exists(fileName))
        return QStringLiteral("Файл ") + fileName + QStringLiteral(" не найден.");
    if (!fSource->Opening() || !fSource->Opening()->CanOpen(fileName))
        return CannotOpenMessage(fSource->Kind(), fileName);
    return QString();
}

void TDReviewSession::Clear() {
    Q_EMIT ListAboutToReset();
    fWords2Replace.Clear();
    fMorfs2Replace.Clear();
    fEntries.Clear();
    fNeedToSave = false;
    Q_EMIT ListReset();
}

// ---------------------------------------------------------------------------------------------
// Decisions

void TDReviewSession::ApplyBulkDecision(const QList<TDContextEntry*>& entries, TDBulkDecision decision) {
    for (TDContextEntry* e : entries)
        ::ApplyBulkDecision(*e, decision);
    Q_EMIT DecisionsChanged();
}

void TDReviewSession::AgreeWithSuggestion(TDWord2Replace& word) {
    for (TDContextEntry* e : word.ContextEntries()) {
        if (e->Visible())
            ::AgreeWithSuggestion(*e);
    }
    Q_EMIT DecisionsChanged();
}

void TDReviewSession::AgreeWithSuggestions(int minLevel) {
    ::AgreeWithSuggestions(fEntries, minLevel);
    Q_EMIT DecisionsChanged();
}

bool TDReviewSession::AcceptRating(TDContextEntry& entry) {
    const int level = entry.ReplaceLevel();
    if (level < -2 || level > 2 || level == 0)
        return false;
    entry.SetCheckedState(level > 0 ? cbChecked : cbUnchecked);
    Q_EMIT DecisionsChanged();
    return true;
}

// ---------------------------------------------------------------------------------------------
// Replacement

TDReplaceReport TDReviewSession::Replace(const std::function<void(int, int)>& progress, bool processEvents) {
    if (fRunning)
        throw TDError(QStringLiteral("Идёт анализ текста или замена: заменить можно после их окончания."));
    if (!fSource->HasDocument())
        throw TDError(
            QStringLiteral("Нет открытого документа: откройте документ, к которому относится список "
                           "замен, и повторите замену."));
    // A loaded list knows where its occurrences are only when it was saved with their places.
    QList<TDContextEntry*> pending;
    int withoutPlace = 0;
    for (TDContextEntry* e : fEntries) {
        if (!e->Visible() || !NeedsChange(*e))
            continue;
        pending << e;
        if (std::holds_alternative<std::monostate>(fSource->PlaceOf(*e)))
            ++withoutPlace;
    }
    if (!pending.isEmpty() && withoutPlace == pending.size() &&
        !(fSource->Lists() && fSource->Lists()->ReplacesWithoutPlace()))
        throw TDError(
            QStringLiteral("В списке замен нет положений вхождений в документе (список записан без "
                           "них), поэтому заменить их в файле нельзя. Проведите анализ текста заново."));

    // A replacement is a run: commands that change the review wait for it (WhenIdle), a stop request
    // ends it before its next occurrence, and pending events run at a steady pace.
    TDRunControl control;
    QElapsedTimer timer;
    timer.start();
    qint64 lastEvents = -1000;
    auto step = [&](int done, int total) {
        if (control.StopRequested())
            throw TDReplaceStopped();
        const qint64 now = timer.elapsed();
        if (now - lastEvents < kEventsEveryMs && done != total)
            return;
        lastEvents = now;
        if (progress)
            progress(done, total);
        if (processEvents)
            QCoreApplication::processEvents();
    };
    TDReplaceReport report;
    QString failure;
    fRunning = true;
    fRun = &control;
    try {
        report = fSource->Replace(fEntries, step);
    } catch (const TDReplaceStopped&) {
        report.Stopped = true;
    } catch (const TDError& e) {
        failure = e.Message();
    } catch (const std::exception& e) {
        failure = QString::fromLocal8Bit(e.what());
    }
    fRun = nullptr;
    fRunning = false;
    // What was written before a stop or a failure is marked as written (its IsYoInDoc follows), and
    // counts as a change of the document.
    int written = 0;
    for (const TDContextEntry* e : pending)
        written += NeedsChange(*e) ? 0 : 1;
    if (written > 0)
        fDocumentChanged = true;
    if (report.Stopped || !failure.isEmpty())
        report.Changed = written;
    if (!fDeferred.isEmpty())
        QTimer::singleShot(0, this, &TDReviewSession::RunDeferred);
    if (!failure.isEmpty())
        throw TDError(QStringLiteral("Замена прервана: %1\n\nЗаменено вхождений: %2 из %3; не заменено: %4.")
                          .arg(failure)
                          .arg(written)
                          .arg(pending.size())
                          .arg(pending.size() - written));
    return report;
}

// ---------------------------------------------------------------------------------------------
// Replacement lists

void TDReviewSession::SaveList(const QString& fileName) {
    SaveReplacementList(fWords2Replace, fileName);
    fNeedToSave = false;
}

bool TDReviewSession::LoadList(const QString& fileName) {
    if (fRunning)
        throw TDError(QStringLiteral("Идёт анализ текста: список замен можно открыть после его окончания."));
    Q_EMIT ListAboutToReset();
    bool loaded = false;
    try {
        // A broken file leaves the review as it was.
        loaded = WTRFileOpen(fileName, fWords2Replace, fMorfs2Replace, fEntries);
    } catch (...) {
        Q_EMIT ListReset();
        throw;
    }
    if (!loaded) {
        Q_EMIT ListReset();
        return false;
    }
    // The list has no morphology groups: it is shown by word form.
    fGrouped = false;
    fNeedToSave = fEntries.Count() > 0;
    // The list may have been saved after its replacements: what the document holds now decides.
    if (TDSourceLists* lists = fSource->Lists())
        lists->ReadYoInDoc(fEntries);
    // The list keeps what its review showed: a word form stays in view while one of its occurrences
    // is (or when it has none).
    for (TDWord2Replace* w : fWords2Replace) {
        int visible = 0;
        for (const TDContextEntry* e : w->ContextEntries())
            visible += e->Visible() ? 1 : 0;
        w->SetVisibleCount(visible);
        w->SetVisible(visible > 0 || w->ContextEntries().Count() == 0);
    }
    Q_EMIT ListReset();
    return loaded;
}

void TDReviewSession::ExportDuals(const QString& fileName) const {
    ::ExportDuals(fEntries, fileName);
}

// ---------------------------------------------------------------------------------------------
// The filter

int TDReviewSession::ApplyFilter() {
    return fFilter.Apply(ShownList());
}

void TDReviewSession::ClearFilter() {
    TDFilterController::ShowAll(ShownList());
    fFilter.Reset();
}

void TDReviewSession::SortWords(int kind) {
    ShownList().Sort(kind == 1 ? CompareWordsByName : CompareWordsByEntryCount);
    ApplyFilter();
}

void TDReviewSession::SortEntries(int kind) {
    for (TDWord2Replace* w : ShownList())
        w->ContextEntries().Sort(kind == 1 ? CompareEntriesByRule : CompareEntriesByTextYo);
    ApplyFilter();
}
