#include "hosts/writer/writeroffice.h"

#include "hosts/word/worderror.h"
#include "hosts/writer/officeprocess.h"
#include "hosts/writer/writerscript.h"

#include <com/sun/star/bridge/UnoUrlResolver.hpp>
#include <com/sun/star/bridge/XUnoUrlResolver.hpp>
#include <com/sun/star/frame/Desktop.hpp>
#include <com/sun/star/lang/DisposedException.hpp>
#include <cppuhelper/bootstrap.hxx>

#include <QDir>
#include <QElapsedTimer>
#include <QThread>

#include <csignal>
#include <mutex>
#include <unistd.h>

using css::uno::Reference;
using css::uno::XComponentContext;

namespace {

// How often a starting office is asked whether it accepts yet.
constexpr int kPollMs = 200;
// How long a running office is given to take the request to accept on the program's pipe.
constexpr int kAskRunningMs = 20000;

// Waits for an office to accept on pipeName; stops early when alive says the process is gone.
Reference<XComponentContext> WaitForOffice(const QString& pipeName, int timeoutMs,
                                           const std::function<bool()>& alive) {
    QElapsedTimer timer;
    timer.start();
    for (;;) {
        Reference<XComponentContext> ctx = TDWriterOffice::Resolve(pipeName);
        if (ctx.is())
            return ctx;
        if (timer.elapsed() >= timeoutMs || (alive && !alive()))
            return {};
        QThread::msleep(kPollMs);
    }
}

} // namespace

QString UnoErrorText(const css::uno::Exception& e) {
    const QString m = ToQ(e.Message).trimmed();
    return m.isEmpty() ? QStringLiteral("ошибка UNO") : m;
}

bool OfficeConnectionLost(const css::uno::Exception& e) {
    // The bridge's own words: "Binary URP bridge already disposed", "... disposed during call".
    return ToQ(e.Message).contains(QLatin1String("URP bridge"));
}

QString OfficeFailure(const QString& what, const css::uno::Exception& e, bool disposed) {
    const QString m = UnoErrorText(e);
    if (disposed || OfficeConnectionLost(e))
        return QStringLiteral("LibreOffice Writer: связь с офисом потеряна (офис закрыт или аварийно "
                              "завершился) — %1")
            .arg(what);
    return QStringLiteral("LibreOffice Writer: %1 — %2").arg(what, m);
}

QString TDWriterOffice::ProgramPipeName() {
    const QString fromEnvironment = qEnvironmentVariable("TARV_WRITER_PIPE");
    if (!fromEnvironment.isEmpty())
        return fromEnvironment;
    return QStringLiteral("tarv_%1").arg(getuid());
}

Reference<XComponentContext> TDWriterOffice::LocalContext() {
    static std::once_flag once;
    // Kept for the life of the process: tearing the URE down at exit gains nothing.
    static Reference<XComponentContext>* context = nullptr;
    static QString failure;
    std::call_once(once, [] {
        // A connection whose office dies must give an error, not end the program.
        std::signal(SIGPIPE, SIG_IGN);
        if (qEnvironmentVariableIsEmpty("URE_BOOTSTRAP")) {
            const QString rc = QDir(TDOfficeProcess::ProgramDir()).filePath(QStringLiteral("fundamentalrc"));
            qputenv("URE_BOOTSTRAP", (QStringLiteral("vnd.sun.star.pathname:") + rc).toLocal8Bit());
        }
        try {
            context = new Reference<XComponentContext>(cppu::defaultBootstrap_InitialComponentContext());
        } catch (const cppu::BootstrapException& e) {
            failure = ToQ(e.getMessage());
        } catch (const css::uno::Exception& e) {
            failure = UnoErrorText(e);
        }
    });
    if (!context || !context->is())
        throw TDWordError(QStringLiteral("LibreOffice: не удаётся загрузить среду UNO (%1)").arg(failure));
    return *context;
}

Reference<XComponentContext> TDWriterOffice::Resolve(const QString& pipeName) {
    const Reference<XComponentContext> local = LocalContext();
    try {
        const Reference<css::bridge::XUnoUrlResolver> resolver = css::bridge::UnoUrlResolver::create(local);
        const rtl::OUString url =
            ToOU(QStringLiteral("uno:pipe,name=%1;urp;StarOffice.ComponentContext").arg(pipeName));
        return Reference<XComponentContext>(resolver->resolve(url), css::uno::UNO_QUERY);
    } catch (const css::uno::Exception&) {
        return {};
    }
}

bool TDWriterOffice::TerminateOffice(const QString& pipeName) {
    try {
        const Reference<XComponentContext> ctx = Resolve(pipeName);
        if (!ctx.is())
            return false;
        return css::frame::Desktop::create(ctx)->terminate();
    } catch (const css::lang::DisposedException&) {
        return true; // the office went while answering
    } catch (const css::uno::Exception&) {
        return false;
    } catch (const TDWordError&) {
        return false;
    }
}

std::shared_ptr<TDWriterOffice> TDWriterOffice::Connect(const TDWriterConnectOptions& options) {
    std::shared_ptr<TDWriterOffice> office(new TDWriterOffice);
    const QString pipe = options.PipeName.isEmpty() ? ProgramPipeName() : options.PipeName;
    Reference<XComponentContext> ctx = Resolve(pipe);
    if (ctx.is()) {
        office->fPipeName = pipe;
        office->fShowsWindows = true;
    }

    if (!ctx.is() && options.AskRunningOffice && TDOfficeProcess::Installed() &&
        !TDOfficeProcess::UserOffices().isEmpty()) {
        // The user's office takes the arguments of a second start over its own pipe and accepts on ours;
        // the second start ends at once. Should the office have gone meanwhile, the second start becomes
        // the office itself: it is then the program's to stop.
        std::unique_ptr<TDOfficeProcess> launcher = TDOfficeProcess::StartLauncher(pipe);
        ctx = WaitForOffice(pipe, qMin(options.TimeoutMs, kAskRunningMs), {});
        if (ctx.is()) {
            office->fPipeName = pipe;
            office->fShowsWindows = true;
            // A launcher that handed its arguments over ends within moments.
            if (!launcher->WaitForExit(5000))
                office->fProcess = std::move(launcher);
        } else {
            launcher->Stop(0, false);
        }
    }

    if (!ctx.is()) {
        if (!options.StartOffice)
            throw TDWordError(
                QStringLiteral("LibreOffice Writer не запущен (нет офиса на канале %1)").arg(pipe));
        if (!TDOfficeProcess::Installed())
            throw TDWordError(QStringLiteral("LibreOffice Writer не установлен (нет %1)")
                                  .arg(TDOfficeProcess::SofficePath()));
        const bool headless = !TDOfficeProcess::CanShowWindows();
        std::unique_ptr<TDOfficeProcess> process =
            TDOfficeProcess::Start(TDOfficeProcess::UniquePipeName(QStringLiteral("tarv")), {}, headless);
        TDOfficeProcess* p = process.get();
        ctx = WaitForOffice(p->PipeName(), options.TimeoutMs, [p] { return p->Running(); });
        if (!ctx.is()) {
            const bool exited = !p->Running();
            process->Stop(0, false);
            throw TDWordError(
                exited
                    ? QStringLiteral("LibreOffice Writer завершился при запуске")
                    : QStringLiteral("LibreOffice Writer не ответил за %1 с").arg(options.TimeoutMs / 1000));
        }
        office->fPipeName = p->PipeName();
        office->fShowsWindows = !headless;
        office->fProcess = std::move(process);
    }

    office->fContext = ctx;
    try {
        office->fDesktop = css::frame::Desktop::create(ctx);
    } catch (const css::uno::Exception& e) {
        throw TDWordError(OfficeFailure(QStringLiteral("рабочий стол офиса недоступен"), e));
    }
    return office;
}

const std::shared_ptr<TDWriterScript>& TDWriterOffice::Script() {
    if (!fScript)
        fScript = std::make_shared<TDWriterScript>(fContext);
    return fScript;
}

TDWriterOffice::~TDWriterOffice() {
    if (fScript)
        fScript->Remove();
    fScript.reset();
    fDesktop.clear();
    fContext.clear();
    if (fProcess)
        fProcess->Stop();
}
