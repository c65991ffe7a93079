#include "hosts/writer/writerword.h"

#include "hosts/word/sim/wordsimdocument.h"
#include "hosts/word/worderror.h"
#include "hosts/writer/officeprocess.h"
#include "hosts/writer/writerdocument.h"
#include "hosts/writer/writeroffice.h"
#include "hosts/writer/writerscript.h"

#include <com/sun/star/awt/XTopWindow2.hpp>
#include <com/sun/star/awt/XWindow.hpp>
#include <com/sun/star/beans/PropertyValue.hpp>
#include <com/sun/star/container/XEnumeration.hpp>
#include <com/sun/star/container/XEnumerationAccess.hpp>
#include <com/sun/star/document/XTypeDetection.hpp>
#include <com/sun/star/frame/XController.hpp>
#include <com/sun/star/frame/XFrame.hpp>
#include <com/sun/star/frame/XLoadable.hpp>
#include <com/sun/star/frame/XStorable.hpp>
#include <com/sun/star/frame/XTitle.hpp>
#include <com/sun/star/io/IOException.hpp>
#include <com/sun/star/lang/DisposedException.hpp>
#include <com/sun/star/lang/IllegalArgumentException.hpp>
#include <com/sun/star/lang/XComponent.hpp>
#include <com/sun/star/lang/XMultiComponentFactory.hpp>
#include <com/sun/star/lang/XServiceInfo.hpp>
#include <com/sun/star/text/XTextFieldsSupplier.hpp>
#include <com/sun/star/util/XCloseable.hpp>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QUrl>

#include <algorithm>
#include <vector>

using css::uno::Reference;
using css::uno::UNO_QUERY;
using css::uno::UNO_QUERY_THROW;

namespace {

const char16_t* const kNoDocument = u"Эта команда недоступна, так как нет открытых документов.";
const char16_t* const kBadParameter = u"Неверное значение параметра.";

[[noreturn]] void Fail(const char16_t* message) {
    throw TDWordError(QString::fromUtf16(message));
}

// Runs a call into the office; a UNO failure becomes a TDWordError that says what was being done.
template <class F> auto Call(const char* what, F&& f) {
    try {
        return f();
    } catch (const css::lang::DisposedException& e) {
        throw TDWordError(OfficeFailure(QString::fromUtf8(what), e, true), OfficeConnectionLost(e));
    } catch (const css::uno::Exception& e) {
        throw TDWordError(OfficeFailure(QString::fromUtf8(what), e), OfficeConnectionLost(e));
    }
}

css::beans::PropertyValue Property(const char* name, const css::uno::Any& value) {
    css::beans::PropertyValue p;
    p.Name = rtl::OUString::createFromAscii(name);
    p.Value = value;
    return p;
}

css::uno::Sequence<css::beans::PropertyValue> Properties(const std::vector<css::beans::PropertyValue>& list) {
    css::uno::Sequence<css::beans::PropertyValue> s(sal_Int32(list.size()));
    for (size_t i = 0; i < list.size(); ++i)
        s.getArray()[i] = list[i];
    return s;
}

// The office's export filter for a file name's type; empty when the type is not one of Writer's own.
QString FilterOfName(const QString& fileName) {
    const QString ext = QFileInfo(fileName).suffix().toLower();
    if (ext == QLatin1String("docx"))
        return QStringLiteral("MS Word 2007 XML");
    if (ext == QLatin1String("doc"))
        return QStringLiteral("MS Word 97");
    if (ext == QLatin1String("odt"))
        return QStringLiteral("writer8");
    if (ext == QLatin1String("rtf"))
        return QStringLiteral("Rich Text Format");
    if (ext == QLatin1String("txt"))
        return QStringLiteral("Text (encoded)");
    return QString();
}

QString UrlOf(const QString& fileName) {
    return QUrl::fromLocalFile(QFileInfo(fileName).absoluteFilePath()).toString(QUrl::FullyEncoded);
}

// The lock file an office keeps beside a document while it has it open.
QString LockFileOf(const QString& fileName) {
    const QFileInfo info(fileName);
    return info.absoluteDir().filePath(QStringLiteral(".~lock.") + info.fileName() + QLatin1Char('#'));
}

// Why the office may have refused a document: a lock file beside it, which an office that was closed
// abnormally (crashed, killed) leaves behind; empty when there is none.
QString LockNote(const QString& fileName) {
    const QString lock = LockFileOf(fileName);
    QFile f(lock);
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    // ",user,host,time,profile;": who had the document open, where, and since when.
    const QStringList fields = QString::fromUtf8(f.read(4096)).split(QLatin1Char(','));
    QString owner;
    if (fields.size() >= 4)
        owner =
            QStringLiteral(" (%1@%2, %3)").arg(fields[1].trimmed(), fields[2].trimmed(), fields[3].trimmed());
    return QStringLiteral("рядом с ним лежит файл блокировки «%1»%2. LibreOffice держит его, пока документ "
                          "открыт, а закрытый аварийно (сбой, остановленный процесс) оставляет его на месте. "
                          "Если документ больше нигде не открыт, удалите этот файл и повторите")
        .arg(QDir::toNativeSeparators(lock), owner);
}

// Removes the lock file beside a document when an office of this program left it: its profile folder,
// named in the lock, is gone (the office was stopped or killed without closing the document). A lock of
// any other office stays. True when one was removed.
bool RemoveOwnStaleLock(const QString& fileName) {
    const QString lock = LockFileOf(fileName);
    QFile f(lock);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    // ",user,host,time,profile;"
    const QStringList fields = QString::fromUtf8(f.read(4096)).split(QLatin1Char(','));
    f.close();
    if (fields.size() < 5)
        return false;
    QString profile = fields[4].trimmed();
    if (profile.endsWith(QLatin1Char(';')))
        profile.chop(1);
    const QUrl url(profile);
    const QString dir = url.isLocalFile() ? url.toLocalFile() : profile;
    if (!QFileInfo(dir).fileName().startsWith(QLatin1String("tarv-office-")) || QFileInfo::exists(dir))
        return false;
    return QFile::remove(lock);
}

// The text of a failed open: the office's reason, and a lock file when one is there.
QString OpenFailure(const QString& fileName, const QString& reason) {
    QString text = QStringLiteral("Не удается открыть файл «%1»").arg(fileName);
    if (!reason.isEmpty())
        text += QStringLiteral(": ") + reason;
    const QString lock = LockNote(fileName);
    if (!lock.isEmpty())
        text += (reason.isEmpty() ? QStringLiteral(": ") : QStringLiteral("; ")) + lock;
    return text + QLatin1Char('.');
}

bool IsTextDocument(const Reference<css::uno::XInterface>& component) {
    return Reference<css::text::XTextDocument>(component, UNO_QUERY).is();
}

// Whether the office installed here can show Writer's comments. An office without Writer's dialogs (the
// packages for servers) aborts as soon as a document with comments gets its view, where it makes a
// window for each comment from a dialog description it lacks.
bool OfficeShowsComments() {
    static const bool shows =
        QFileInfo::exists(QDir(TDOfficeProcess::ProgramDir())
                              .filePath(QStringLiteral("../share/config/soffice.cfg/modules/swriter/ui/"
                                                       "annotation.ui")));
    return shows;
}

// The document at url read by the office without a view (which makes no window for its comments and
// lays nothing out), read-only; null when the office cannot read it so. Close it with CloseQuietly.
Reference<css::uno::XInterface> LoadWithoutView(TDWriterOffice& office, const rtl::OUString& url) {
    const Reference<css::uno::XComponentContext>& ctx = office.Context();
    const Reference<css::lang::XMultiComponentFactory> factory = ctx->getServiceManager();
    const Reference<css::document::XTypeDetection> detection(
        factory->createInstanceWithContext(rtl::OUString("com.sun.star.document.TypeDetection"), ctx),
        UNO_QUERY);
    if (!detection.is())
        return {};
    css::uno::Sequence<css::beans::PropertyValue> descriptor =
        Properties({Property("URL", css::uno::Any(url))});
    if (detection->queryTypeByDescriptor(descriptor, true).isEmpty())
        return {};
    const Reference<css::frame::XLoadable> loadable(
        factory->createInstanceWithContext(rtl::OUString("com.sun.star.text.TextDocument"), ctx), UNO_QUERY);
    if (!loadable.is())
        return {};
    std::vector<css::beans::PropertyValue> args;
    for (const css::beans::PropertyValue& p : descriptor)
        args.push_back(p);
    args.push_back(Property("ReadOnly", css::uno::Any(true)));
    args.push_back(Property("Hidden", css::uno::Any(true)));
    try {
        loadable->load(Properties(args));
    } catch (const css::uno::Exception&) {
        if (const Reference<css::util::XCloseable> closeable(loadable, UNO_QUERY); closeable.is())
            closeable->close(true);
        return {};
    }
    return loadable;
}

void CloseQuietly(const Reference<css::uno::XInterface>& document) {
    if (const Reference<css::util::XCloseable> closeable(document, UNO_QUERY); closeable.is()) {
        try {
            closeable->close(true);
        } catch (const css::uno::Exception&) {
        }
    }
}

// Whether the document at url holds comments (read without a view). False when the office cannot read
// it so: the open then says why.
bool HasComments(TDWriterOffice& office, const rtl::OUString& url) {
    const Reference<css::uno::XInterface> document = LoadWithoutView(office, url);
    if (!document.is())
        return false;
    bool found = false;
    try {
        const Reference<css::text::XTextFieldsSupplier> fields(document, UNO_QUERY);
        const Reference<css::container::XEnumeration> en =
            fields.is() ? fields->getTextFields()->createEnumeration() : nullptr;
        while (en.is() && !found && en->hasMoreElements()) {
            const Reference<css::lang::XServiceInfo> field(en->nextElement(), UNO_QUERY);
            found = field.is() &&
                    (field->supportsService(rtl::OUString("com.sun.star.text.textfield.Annotation")) ||
                     field->supportsService(rtl::OUString("com.sun.star.text.TextField.Annotation")));
        }
    } catch (const css::uno::Exception&) {
        found = false;
    }
    CloseQuietly(document);
    return found;
}

// The main text of a document as Writer holds it.
QString BodyText(const Reference<css::uno::XInterface>& document) {
    const Reference<css::text::XTextDocument> text(document, UNO_QUERY);
    return text.is() ? ToQ(text->getText()->getString()) : QString();
}

// Where two texts differ first, for a message: a few words of each around that place.
QString FirstDifference(const QString& expected, const QString& written) {
    qsizetype i = 0;
    while (i < expected.size() && i < written.size() && expected[i] == written[i])
        ++i;
    const qsizetype from = qMax<qsizetype>(0, i - 20);
    auto excerpt = [from](const QString& s) {
        return s.mid(from, 40).replace(QLatin1Char('\n'), QChar(0x00B6));
    };
    return QStringLiteral("«%1» записано как «%2»").arg(excerpt(expected), excerpt(written));
}

} // namespace

struct TDWriterWord::State {
    std::shared_ptr<TDWriterOffice> Office;
    TDWriterWordOptions Options;
    std::unique_ptr<TDWriterDocument> Active;
    Reference<css::uno::XInterface> LastSeenCurrent; // the office's current document when last looked at
    std::vector<Reference<css::frame::XModel>> Opened;
    bool Visible = false;
    int WindowState = wdWindowStateNormal;
    int ViewType = 0;
    bool NotesIncluded = false; // the notes follow the main text of the mirror
    // The user may have moved Writer's cursor since the mirror's selection was set: a move from the
    // selection takes Writer's first. Set when the system looks at the office again (document count,
    // active document) and when another document becomes the active one.
    bool ViewMayHaveMoved = true;

    std::vector<Reference<css::frame::XModel>> TextDocuments() const {
        std::vector<Reference<css::frame::XModel>> out;
        const Reference<css::container::XEnumeration> en =
            Office->Desktop()->getComponents()->createEnumeration();
        while (en->hasMoreElements()) {
            const Reference<css::frame::XModel> model(en->nextElement(), UNO_QUERY);
            if (model.is() && IsTextDocument(model))
                out.push_back(model);
        }
        return out;
    }

    // Replacements that follow one another keep the document's controllers locked, so that Writer neither
    // lays out nor repaints between them (thousands of them would keep a visible office busy long after);
    // the lock goes when the system looks at the view again (the page, showing the selection, saving).
    bool EditsLocked = false;
    void LockForEdits(TDWriterDocument& doc) {
        if (!EditsLocked) {
            doc.LockControllers(true);
            EditsLocked = true;
        }
    }
    void EndEdits() {
        if (Active && !Active->Disposed())
            Active->FlushEdits();
        if (!EditsLocked)
            return;
        EditsLocked = false;
        if (Active && !Active->Disposed())
            Active->LockControllers(false);
    }

    void Activate(const Reference<css::frame::XModel>& model) {
        if (Active && Active->Model() == model && !Active->Disposed())
            return;
        EditsLocked = false; // the document's own locks go with it
        Active.reset();
        Active = std::make_unique<TDWriterDocument>(model, NotesIncluded,
                                                    Options.OfficeScript ? Office->Script() : nullptr);
        ViewMayHaveMoved = true;
        if (WindowState == wdWindowStateMinimize)
            Active->LockControllers(true);
    }

    // Which document is Word's active one now.
    void SyncActive() {
        if (Active && Active->Disposed()) {
            EditsLocked = false;
            Active.reset();
        }
        if (Options.FollowActiveDocument) {
            const Reference<css::uno::XInterface> current(Office->Desktop()->getCurrentComponent(),
                                                          UNO_QUERY);
            if (current != LastSeenCurrent) {
                LastSeenCurrent = current;
                if (current.is() && IsTextDocument(current))
                    Activate(Reference<css::frame::XModel>(current, UNO_QUERY_THROW));
            }
        }
        if (Active)
            return;
        // The last document opened here that is still open, else any of the office's.
        for (auto it = Opened.rbegin(); it != Opened.rend(); ++it) {
            for (const auto& model : TextDocuments()) {
                if (model == *it) {
                    Activate(model);
                    return;
                }
            }
        }
        if (Options.FollowActiveDocument) {
            const auto all = TextDocuments();
            if (!all.empty())
                Activate(all.front());
        }
    }

    TDWriterDocument& Document() {
        if (!Active || Active->Disposed())
            SyncActive();
        if (!Active)
            Fail(kNoDocument);
        return *Active;
    }

    // The mirror with the selection to work from: Writer's, when the user may have moved it and the
    // operation starts from the selection (absolute = false).
    TDWordSimDocument& Story(bool absolute) {
        TDWriterDocument& d = Document();
        TDWordSimDocument& s = d.Story();
        if (ViewMayHaveMoved) {
            ViewMayHaveMoved = false;
            if (!absolute)
                d.TakeSelectionFromView();
        }
        return s;
    }

    void ApplyWindowState() {
        if (!Office->ShowsWindows() || !Active)
            return;
        try {
            const Reference<css::frame::XController> controller = Active->Model()->getCurrentController();
            const Reference<css::awt::XTopWindow2> window(controller->getFrame()->getContainerWindow(),
                                                          UNO_QUERY);
            if (!window.is())
                return;
            window->setIsMinimized(WindowState == wdWindowStateMinimize);
            window->setIsMaximized(WindowState == wdWindowStateMaximize);
        } catch (const css::uno::RuntimeException&) {
            // A window without these states: the state is kept all the same.
        }
    }
};

TDWriterWord::TDWriterWord(std::shared_ptr<TDWriterOffice> office, const TDWriterWordOptions& options)
    : d(std::make_unique<State>()) {
    d->Office = std::move(office);
    d->Options = options;
}

TDWriterWord::~TDWriterWord() {
    try {
        d->Active.reset();
        if (d->Options.CloseOpened) {
            for (const auto& model : d->Opened) {
                if (const Reference<css::util::XCloseable> closeable(model, UNO_QUERY); closeable.is())
                    closeable->close(true);
            }
        }
    } catch (const css::uno::Exception&) {
        // Closed already, or the office went.
    } catch (const TDWordError&) {
    }
}

TDWriterOffice& TDWriterWord::Office() const {
    return *d->Office;
}

TDWriterDocument* TDWriterWord::ActiveDocument() {
    return Call("активный документ", [&] {
        if (!d->Active || d->Active->Disposed())
            d->SyncActive();
        return d->Active.get();
    });
}

void TDWriterWord::SetVisible(bool value) {
    d->Visible = value;
    Call("показ окна", [&] {
        if (!value || !d->Office->ShowsWindows() || !d->Active)
            return;
        const Reference<css::frame::XController> controller = d->Active->Model()->getCurrentController();
        if (controller.is())
            controller->getFrame()->getContainerWindow()->setVisible(true);
    });
}

int TDWriterWord::DocumentsCount() {
    return Call("число документов", [&] {
        d->EndEdits();
        d->ViewMayHaveMoved = true;
        d->SyncActive();
        return int(d->TextDocuments().size());
    });
}

void TDWriterWord::DocumentsOpen(const QString& fileName) {
    const QFileInfo info(fileName);
    if (!info.isFile())
        throw TDWordError(QStringLiteral("Не удается открыть файл «%1»: файл не найден.").arg(fileName));
    const rtl::OUString url = ToOU(UrlOf(fileName));
    Call("открытие документа", [&] {
        // A document that is open already only becomes the active one, as in Word. Where documents are
        // opened only to be closed again (the command line), one that someone else has open is not
        // worked on behind their back.
        for (const auto& model : d->TextDocuments()) {
            if (model->getURL() == url) {
                const bool ours = std::find(d->Opened.begin(), d->Opened.end(), model) != d->Opened.end();
                if (d->Options.CloseOpened && !ours)
                    throw TDWordError(QStringLiteral("Документ «%1» открыт в LibreOffice: закройте его там и "
                                                     "повторите")
                                          .arg(fileName));
                d->Activate(model);
                return;
            }
        }
        std::vector<css::beans::PropertyValue> args;
        args.push_back(Property("Hidden", css::uno::Any(d->Options.Hidden)));
        if (info.suffix().compare(QLatin1String("txt"), Qt::CaseInsensitive) == 0) {
            // Plain text: UTF-8 when the bytes are UTF-8, else windows-1251, as everywhere in the program.
            QFile f(fileName);
            bool utf8 = true;
            if (f.open(QIODevice::ReadOnly)) {
                QStringDecoder decoder(QStringDecoder::Utf8);
                const QString ignored = decoder.decode(f.readAll());
                utf8 = !decoder.hasError();
            }
            args.push_back(Property("FilterName", css::uno::Any(rtl::OUString("Text (encoded)"))));
            args.push_back(Property(
                "FilterOptions", css::uno::Any(rtl::OUString::createFromAscii(utf8 ? "UTF8" : "MS_1251"))));
        }
        RemoveOwnStaleLock(fileName);
        // An office that cannot show comments would die on a document that has them: such a document is
        // refused before it gets a view, and the office stays for the next one.
        if (!OfficeShowsComments() && HasComments(*d->Office, url))
            throw TDWordError(OpenFailure(
                fileName, QStringLiteral("в документе есть примечания, а установленный LibreOffice без "
                                         "интерфейса Writer (пакет libreoffice-writer-nogui) завершается "
                                         "аварийно, открывая такие документы. Установите пакет "
                                         "libreoffice-writer или откройте документ без LibreOffice")));
        Reference<css::lang::XComponent> component;
        try {
            component =
                d->Office->Desktop()->loadComponentFromURL(url, rtl::OUString("_blank"), 0, Properties(args));
        } catch (const css::lang::IllegalArgumentException& e) {
            throw TDWordError(OpenFailure(fileName, UnoErrorText(e)));
        } catch (const css::io::IOException& e) {
            throw TDWordError(OpenFailure(fileName, UnoErrorText(e)));
        }
        if (!component.is())
            throw TDWordError(OpenFailure(fileName, QString()));
        const Reference<css::frame::XModel> model(component, UNO_QUERY);
        if (!model.is() || !IsTextDocument(model)) {
            if (const Reference<css::util::XCloseable> closeable(component, UNO_QUERY); closeable.is())
                closeable->close(true);
            throw TDWordError(
                QStringLiteral("Не удается открыть файл «%1»: это не текстовый документ.").arg(fileName));
        }
        d->Opened.push_back(model);
        d->Activate(model);
        // The office's current document may follow the new one later: only a change after this counts.
        d->LastSeenCurrent.set(d->Office->Desktop()->getCurrentComponent(), UNO_QUERY);
    });
}

QString TDWriterWord::ActiveDocumentFullName() {
    return Call("имя документа", [&] {
        d->ViewMayHaveMoved = true;
        d->SyncActive();
        TDWriterDocument& doc = d->Document();
        const QString url = ToQ(doc.Model()->getURL());
        if (!url.isEmpty()) {
            const QUrl u(url);
            return u.isLocalFile() ? u.toLocalFile() : url;
        }
        // A new document without a file: its title.
        const Reference<css::frame::XTitle> title(doc.Model(), UNO_QUERY);
        return title.is() ? ToQ(title->getTitle()) : QString();
    });
}

int TDWriterWord::ActiveDocumentWordsCount() {
    return Call("число слов", [&] { return d->Document().Story().WordsCount(); });
}

int TDWriterWord::ActiveDocumentParagraphsCount() {
    return Call("число абзацев", [&] { return d->Document().Story().ParagraphsCount(); });
}

void TDWriterWord::BookmarksAdd(const QString& name) {
    Call("закладка", [&] { d->Story(false).AddBookmark(name); });
}

void TDWriterWord::BookmarkSelect(const QString& name) {
    Call("закладка", [&] { d->Story(true).SelectBookmark(name); });
}

void TDWriterWord::BookmarkDelete(const QString& name) {
    Call("закладка", [&] { d->Document().Story().DeleteBookmark(name); });
}

int TDWriterWord::WindowState() {
    return d->WindowState;
}

void TDWriterWord::SetWindowState(int state) {
    if (state < wdWindowStateNormal || state > wdWindowStateMinimize)
        Fail(kBadParameter);
    Call("состояние окна", [&] {
        d->EndEdits();
        const bool wasMinimised = d->WindowState == wdWindowStateMinimize;
        d->WindowState = state;
        if (d->Active && !d->Active->Disposed()) {
            if (state == wdWindowStateMinimize && !wasMinimised)
                d->Active->LockControllers(true);
            else if (state != wdWindowStateMinimize && wasMinimised)
                d->Active->LockControllers(false);
        }
        d->ApplyWindowState();
    });
}

void TDWriterWord::SetViewType(int type) {
    // Writer has one layout view; the normal view of Word is its print layout here.
    d->ViewType = type;
}

void TDWriterWord::SmallScroll(int, int, int, int) {
    // Writer scrolls its view to the cursor: the selection is shown where the system wants it seen.
    Call("показ выделения", [&] {
        d->EndEdits();
        d->Story(false);
        d->Document().ShowSelection();
    });
}

bool TDWriterWord::FindExecute(const TDWordFindArgs& args) {
    return Call("поиск", [&] {
        TDWordSimDocument& story = d->Story(false);
        if (args.Replace == wdReplaceNone)
            return story.Execute(args);
        d->LockForEdits(d->Document());
        try {
            const bool found = story.Execute(args);
            // Every match of a replace-all is in Writer when it returns; single replacements may wait to be
            // written with others (EndReplacements, or the next look at Writer).
            if (args.Replace == wdReplaceAll)
                d->Document().FlushEdits();
            return found;
        } catch (...) {
            try {
                d->EndEdits();
            } catch (...) {
            }
            throw;
        }
    });
}

QString TDWriterWord::SelectionText() {
    return Call("выделение", [&] { return d->Story(false).SelectionText(); });
}

int TDWriterWord::SelectionRangeInformation(int code) {
    return Call("разметка страниц", [&] {
        TDWordSimDocument& s = d->Story(false);
        TDWriterDocument& doc = d->Document();
        switch (code) {
        case wdActiveEndPageNumber:
            return doc.PageOf(s.SelectionEnd());
        case wdFirstCharacterColumnNumber:
            return doc.ColumnOf(s.SelectionStart());
        case wdFirstCharacterLineNumber:
            return doc.LineOf(s.SelectionStart());
        case wdWithInTable:
            return s.InCell(s.SelectionStart()) ? 1 : 0;
        default:
            Fail(kBadParameter);
        }
    });
}

int TDWriterWord::SelectionInformation(int code) {
    switch (code) {
    case wdActiveEndPageNumber:
        return Call("номер страницы", [&] {
            d->EndEdits();
            TDWriterDocument& doc = d->Document();
            // Writer's cursor is the selection the user sees; after the system moved the mirror's it is
            // shown first.
            if (!d->ViewMayHaveMoved)
                doc.ShowSelection();
            return doc.ViewPage();
        });
    case wdNumberOfPagesInDocument:
        return Call("число страниц", [&] {
            d->EndEdits();
            return d->Document().PagesCount();
        });
    default:
        return SelectionRangeInformation(code);
    }
}

void TDWriterWord::HomeKey(int unit, bool extend) {
    Call("перемещение", [&] { d->Story(!extend).HomeKey(unit, extend); });
}

void TDWriterWord::Move(int unit, int count) {
    Call("перемещение", [&] { d->Story(false).Move(unit, count); });
}

void TDWriterWord::MoveLeft(int unit, int count, bool extend) {
    Call("перемещение", [&] { d->Story(false).MoveLeft(unit, count, extend); });
}

void TDWriterWord::MoveRight(int unit, int count, bool extend) {
    Call("перемещение", [&] { d->Story(false).MoveRight(unit, count, extend); });
}

void TDWriterWord::SelectCell() {
    Call("ячейка таблицы", [&] { d->Story(false).SelectCell(); });
}

void TDWriterWord::EndReplacements() {
    Call("замена", [&] { d->EndEdits(); });
}

void TDWriterWord::SaveCopyAs(const QString& fileName) {
    Call("сохранение копии", [&] {
        d->EndEdits();
        TDWriterDocument& doc = d->Document();
        const QString target = QFileInfo(fileName).absoluteFilePath();
        const QString url = ToQ(doc.Model()->getURL());
        if (!url.isEmpty() && QUrl(url).isLocalFile() &&
            QFileInfo(QUrl(url).toLocalFile()).absoluteFilePath() == target)
            throw TDWordError(
                QStringLiteral("Файл %1 — это открытый документ: он не перезаписывается").arg(fileName));
        QString filter = FilterOfName(target);
        if (filter.isEmpty()) {
            const css::uno::Sequence<css::beans::PropertyValue> loaded = doc.Model()->getArgs();
            for (sal_Int32 i = 0; i < loaded.getLength(); ++i) {
                if (loaded[i].Name == "FilterName") {
                    rtl::OUString f;
                    loaded[i].Value >>= f;
                    filter = ToQ(f);
                }
            }
        }
        std::vector<css::beans::PropertyValue> args;
        if (!filter.isEmpty())
            args.push_back(Property("FilterName", css::uno::Any(ToOU(filter))));
        if (filter == QLatin1String("Text (encoded)"))
            args.push_back(Property("FilterOptions", css::uno::Any(rtl::OUString("UTF8"))));
        args.push_back(Property("Overwrite", css::uno::Any(true)));
        try {
            Reference<css::frame::XStorable>(doc.Model(), UNO_QUERY_THROW)
                ->storeToURL(ToOU(UrlOf(target)), Properties(args));
        } catch (const css::io::IOException& e) {
            throw TDWordError(
                QStringLiteral("Не удаётся записать файл %1: %2").arg(fileName, UnoErrorText(e)));
        }
        // The copy is read back: its text must be the text that was reviewed.
        if (filter == FilterOfName(ToQ(doc.Model()->getURL())) && filter != QLatin1String("Text (encoded)")) {
            const Reference<css::uno::XInterface> copy = LoadWithoutView(*d->Office, ToOU(UrlOf(target)));
            if (!copy.is())
                throw TDWordError(
                    QStringLiteral("Копия записана в %1, но LibreOffice Writer не может прочитать её "
                                   "снова: проверьте её, прежде чем ею пользоваться")
                        .arg(fileName));
            const QString expected = BodyText(doc.Model());
            const QString written = BodyText(copy);
            CloseQuietly(copy);
            if (expected != written)
                throw TDWordError(
                    QStringLiteral("Копия записана в %1, но её текст не тот, что был проверен: "
                                   "LibreOffice Writer записал его иначе (%2). Проверьте копию, "
                                   "прежде чем ею пользоваться")
                        .arg(fileName, FirstDifference(expected, written)));
        }
    });
}

void TDWriterWord::CloseActiveDocument() {
    Call("закрытие документа", [&] {
        TDWriterDocument& doc = d->Document();
        const Reference<css::frame::XModel> model = doc.Model();
        d->EditsLocked = false;
        d->Active.reset();
        std::erase(d->Opened, model);
        if (const Reference<css::util::XCloseable> closeable(model, UNO_QUERY); closeable.is())
            closeable->close(true);
    });
}

bool TDWriterWord::NotesIncluded() const {
    return d->NotesIncluded;
}

void TDWriterWord::SetNotesIncluded(bool include) {
    d->NotesIncluded = include;
    Call("сноски документа", [&] {
        if (d->Active && !d->Active->Disposed())
            d->Active->SetNotesIncluded(include);
    });
}
