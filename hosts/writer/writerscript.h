#pragma once

#include "hosts/writer/writeruno.h"

#include <com/sun/star/script/provider/XScript.hpp>
#include <com/sun/star/uno/XComponentContext.hpp>

#include <map>
#include <string>

// The program's Basic module inside the office: work that takes thousands of calls when made one by one
// over the pipe (each a round trip between the processes) is made there in one call. The module travels
// with the program: on first use it is put into the office's application Basic libraries as the library
// "TarvWriter" (the same text replaces an older one), and taken out again when the connection goes, if
// this connection put it there. Its functions catch their own errors (no message box ever shows in the
// user's office) and then answer nothing; whenever the module cannot be put in or does not answer, the
// caller does the work call by call as before, so the module only ever makes things faster.
class TDWriterScript {
public:
    explicit TDWriterScript(const css::uno::Reference<css::uno::XComponentContext>& officeContext);
    ~TDWriterScript();
    TDWriterScript(const TDWriterScript&) = delete;
    TDWriterScript& operator=(const TDWriterScript&) = delete;

    // Runs the module's function with args; false when the office did not run it or it answered nothing
    // (its result is then untouched). A module taken out by another connection is put in again once.
    bool Run(const char* function, const css::uno::Sequence<css::uno::Any>& args, css::uno::Any& result);
    // The module is not put in again nor run any more (the office went, or this connection must not
    // leave the library behind); the library is taken out when this connection put it there.
    void Remove();
    // How many functions of the module ran (tests, benchmarks).
    int Runs() const { return fRuns; }

private:
    bool Install();
    css::uno::Reference<css::script::provider::XScript> ScriptOf(const char* function);

    css::uno::Reference<css::uno::XComponentContext> fContext;
    std::map<std::string, css::uno::Reference<css::script::provider::XScript>> fScripts;
    bool fInstalled = false; // the library holds this program's module
    bool fOwned = false;     // this connection put it there
    bool fFailed = false;    // the office cannot run it: everything goes call by call
    int fRuns = 0;
};
