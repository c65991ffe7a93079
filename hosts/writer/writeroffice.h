#pragma once

#include "hosts/writer/writeruno.h"

#include <com/sun/star/frame/XDesktop2.hpp>
#include <com/sun/star/uno/XComponentContext.hpp>

#include <QString>

#include <memory>

class TDOfficeProcess;
class TDWriterScript;

// How to reach an office.
struct TDWriterConnectOptions {
    // The pipe to look for a listening office on first (the program's pipe, see ProgramPipeName).
    QString PipeName;
    // When nothing listens there: ask the user's running office (default profile) to accept on the pipe.
    bool AskRunningOffice = true;
    // When no office could be reached: start one of the program's own (headless where no display or no
    // windowing support exists), on a pipe and profile of its own; it is stopped when the connection goes.
    bool StartOffice = true;
    // How long to wait for an office to accept (a cold start takes several seconds).
    int TimeoutMs = 60000;
};

// A connection to a LibreOffice office over UNO (a pipe, the URP protocol): the office's component
// context and desktop. An office that the connection started is terminated, and its process group
// stopped, when the connection goes. A connection that breaks (the office died) makes every call throw.
class TDWriterOffice {
public:
    // Connects as the options say; throws TDWordError with the reason when no office can be reached.
    static std::shared_ptr<TDWriterOffice> Connect(const TDWriterConnectOptions& options);
    ~TDWriterOffice();
    TDWriterOffice(const TDWriterOffice&) = delete;
    TDWriterOffice& operator=(const TDWriterOffice&) = delete;

    // The office's desktop and component context.
    const css::uno::Reference<css::frame::XDesktop2>& Desktop() const { return fDesktop; }
    const css::uno::Reference<css::uno::XComponentContext>& Context() const { return fContext; }
    // The pipe the connection runs on.
    const QString& PipeName() const { return fPipeName; }
    // The office was started for this connection (and goes with it).
    bool OwnsOffice() const { return fProcess != nullptr; }
    // The office can show windows (it is not headless).
    bool ShowsWindows() const { return fShowsWindows; }
    // The process of an office this connection started; null otherwise.
    TDOfficeProcess* Process() const { return fProcess.get(); }
    // The program's Basic module in this office (put in on first use, taken out when the connection goes).
    const std::shared_ptr<TDWriterScript>& Script();

    // The pipe the program asks offices to accept on: $TARV_WRITER_PIPE, else one per user.
    static QString ProgramPipeName();
    // The process-wide UNO context of this program (bootstrapped once, from the office's URE).
    static css::uno::Reference<css::uno::XComponentContext> LocalContext();
    // The office's component context on pipeName, or null when nothing accepts there now.
    static css::uno::Reference<css::uno::XComponentContext> Resolve(const QString& pipeName);
    // Asks the office on pipeName to terminate; true when one listened there and agreed.
    static bool TerminateOffice(const QString& pipeName);

private:
    TDWriterOffice() = default;

    css::uno::Reference<css::uno::XComponentContext> fContext;
    css::uno::Reference<css::frame::XDesktop2> fDesktop;
    QString fPipeName;
    bool fShowsWindows = false;
    std::unique_ptr<TDOfficeProcess> fProcess;
    std::shared_ptr<TDWriterScript> fScript;
};
