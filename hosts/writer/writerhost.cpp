/*
 * Builds the connectors through which the program reaches LibreOffice Writer as its Word, and
 * tells whether Writer is installed or running; both connectors share one function that connects
 * on the program's pipe with the given options.
 */
#include "hosts/writer/writerhost.h"

#include "hosts/word/worderror.h"
#include "hosts/writer/officeprocess.h"
#include "hosts/writer/writeroffice.h"
#include "hosts/writer/writerword.h"

namespace {

TDWordVarApplication::Connector Connector(const TDWriterWordOptions& options) {
    // Options are captured by value; each call of the returned function connects anew and makes a
    // new TDWriterWord.
    return [options]() -> std::shared_ptr<TDWordOperations> {
        TDWriterConnectOptions connect;
        connect.PipeName = TDWriterOffice::ProgramPipeName();
        return std::make_shared<TDWriterWord>(TDWriterOffice::Connect(connect), options);
    };
}

} // namespace

bool WriterInstalled() {
    return TDOfficeProcess::Installed();
}

bool WriterRunning() {
    if (!WriterInstalled())
        return false;
    if (!TDOfficeProcess::UserOffices().isEmpty())
        return true;
    try {
        // Resolve throws TDWordError when the UNO environment cannot load, which counts here as
        // not running.
        return TDWriterOffice::Resolve(TDWriterOffice::ProgramPipeName()).is();
    } catch (const TDWordError&) {
        return false;
    }
}

TDWordVarApplication::Connector WriterWindowConnector() {
    return Connector(TDWriterWordOptions{});
}

TDWordVarApplication::Connector WriterDocumentConnector() {
    TDWriterWordOptions options;
    options.FollowActiveDocument = false;
    options.Hidden = true;
    options.CloseOpened = true;
    return Connector(options);
}
