/*
 * Puts the program's Basic module into the office's application Basic libraries and runs its
 * functions through the script framework, so that work costing many calls is made in one. Run
 * installs on first use, looks up each function's script once and caches it, and after a UNO
 * exception clears the cache and installs again, at most twice per call. fFailed ends all further
 * attempts, after an install that fails, two failed attempts or Remove. Remove deletes the library
 * only when this object created it or wrote the module into it (fOwned).
 */
#include "hosts/writer/writerscript.h"

#include <com/sun/star/container/XNameContainer.hpp>
#include <com/sun/star/lang/XMultiComponentFactory.hpp>
#include <com/sun/star/script/XLibraryContainer.hpp>
#include <com/sun/star/script/provider/XScriptProvider.hpp>
#include <com/sun/star/script/provider/XScriptProviderFactory.hpp>
#include <com/sun/star/script/provider/theMasterScriptProviderFactory.hpp>

using css::uno::Any;
using css::uno::Reference;
using css::uno::Sequence;
using css::uno::UNO_QUERY;

namespace {

// The library and module names also form the script URI in ScriptOf and must match the names
// written into the library by Install.
constexpr char16_t kLibrary[] = u"TarvWriter";
constexpr char16_t kModule[] = u"Office";

// The module. Each function catches its own errors and then answers nothing (Empty): the program then
// does the same work call by call.
constexpr char16_t kSource[] =
    uR"basic(REM The work of the program tarv that takes thousands of calls inside a Writer document: made here in
REM one call from the program instead of one by one over its connection. Put here by the program and
REM taken out when it goes; changing it changes nothing in any document.
Option Explicit

REM Moves a cursor by any number of steps (one move goes at most 32767).
Function GoRightBy(oCursor As Object, ByVal nCount As Long, ByVal bExpand As Boolean) As Boolean
    Dim n As Long
    GoRightBy = True
    Do While nCount > 0
        n = nCount
        If n > 30000 Then
            n = 30000
        End If
        If Not oCursor.goRight(n, bExpand) Then
            GoRightBy = False
            Exit Function
        End If
        nCount = nCount - n
    Loop
End Function

REM The lines of paragraphs from the layout, walked with the view cursor oView. aParas: the paragraphs;
REM aLengths: their lengths as the program read them. The cursor stays anchored at a paragraph's start
REM while its end goes from line end to line end, and one step on to the next line. The answer:
REM Array(count of numbers, numbers, texts). For each paragraph the numbers hold its number of steps, the
REM page at its start, whether the pages of its lines follow (only when it ends on another page), then
REM per step the length of its text up to the line's end and, with the pages, the page one step on (-1 at
REM its last step). texts holds for each paragraph its text up to the last line end.
Function WalkLines(oView As Object, aParas As Variant, aLengths As Variant) As Variant
    On Error GoTo Failed
    Dim aNums() As Long
    Dim aTexts() As String
    Dim nNums As Long, i As Long, nLen As Long, nAt As Long, nGuard As Long, nHead As Long
    Dim nSteps As Long, nFirst As Long, nPass As Long
    Dim bPages As Boolean
    Dim sUpto As String
    ReDim aNums(4095) As Long
    ReDim aTexts(UBound(aParas)) As String
    nNums = 0
    For i = 0 To UBound(aParas)
        nLen = aLengths(i)
        nHead = nNums
        bPages = False
        For nPass = 1 To 2
            If nHead + 3 + 2 * (nLen + 1) > UBound(aNums) Then
                ReDim Preserve aNums(2 * UBound(aNums) + 3 + 2 * (nLen + 1)) As Long
            End If
            nNums = nHead + 3
            oView.gotoRange(aParas(i).getStart(), False)
            nFirst = oView.getPage()
            nSteps = 0
            sUpto = ""
            For nGuard = 0 To nLen
                oView.gotoEndOfLine(True)
                sUpto = oView.getString()
                nAt = Len(sUpto)
                aNums(nNums) = nAt
                nNums = nNums + 1
                If bPages Then
                    aNums(nNums) = -1
                    nNums = nNums + 1
                End If
                nSteps = nSteps + 1
                If nAt >= nLen Then
                    Exit For
                End If
                If Not oView.goRight(1, True) Then
                    Exit For
                End If
                If bPages Then
                    aNums(nNums - 1) = oView.getPage()
                End If
            Next nGuard
            If bPages Or nSteps = 1 Then
                Exit For
            End If
            If oView.getPage() = nFirst Then
                Exit For
            End If
            bPages = True
        Next nPass
        aNums(nHead) = nSteps
        aNums(nHead + 1) = nFirst
        aNums(nHead + 2) = IIf(bPages, 1, 0)
        aTexts(i) = sUpto
    Next i
    WalkLines = Array(nNums, aNums, aTexts)
    Exit Function
Failed:
    WalkLines = Empty
End Function

REM Writes letters in place of letters, each keeping the formatting of the letter it replaces: the new
REM letter goes in behind the old one, which then goes. For letter i: aTexts(i) and aParas(i) are the text
REM and the paragraph that hold it, aBlocks(i) the paragraph's number, aFrom(i) the cursor steps from the
REM paragraph's start to it, aSteps(i) the steps over it, aOld(i) the letter that must stand there and
REM aNew(i) the one to write. The answer: how many were written, in order; they stop at the first place
REM that does not hold its letter. -1 - i: an error at letter i, which may be half written.
Function WriteLetters(aTexts As Variant, aParas As Variant, aBlocks As Variant, aFrom As Variant, _
                      aSteps As Variant, aOld As Variant, aNew As Variant) As Variant
    Dim i As Long, nLast As Long, nAt As Long, bOk As Boolean
    Dim oCursor As Object
    i = 0
    On Error GoTo Failed
    nLast = -1
    nAt = 0
    For i = 0 To UBound(aBlocks)
        If aBlocks(i) = nLast And aFrom(i) >= nAt Then
            bOk = GoRightBy(oCursor, aFrom(i) - nAt, False)
        Else
            nLast = -1
            oCursor = aTexts(i).createTextCursorByRange(aParas(i).getStart())
            bOk = GoRightBy(oCursor, aFrom(i), False)
        End If
        If bOk Then
            bOk = GoRightBy(oCursor, aSteps(i), True)
        End If
        If bOk Then
            bOk = (StrComp(oCursor.getString(), aOld(i), 0) = 0)
        End If
        If Not bOk Then
            WriteLetters = i
            Exit Function
        End If
        oCursor.collapseToEnd()
        aTexts(i).insertString(oCursor, aNew(i), False)
        oCursor.goLeft(1, False)
        oCursor.goLeft(aSteps(i), True)
        oCursor.setString("")
        nLast = aBlocks(i)
        nAt = aFrom(i)
    Next i
    WriteLetters = UBound(aBlocks) + 1
    Exit Function
Failed:
    WriteLetters = -1 - i
End Function
)basic";

// Builds a UNO string from a zero-terminated UTF-16 literal, reading up to the terminating zero,
// so the constants above need no length.
rtl::OUString OU(const char16_t* s) {
    return rtl::OUString(reinterpret_cast<const sal_Unicode*>(s));
}

} // namespace

// Nothing touches the office here: the module is put in by the first Run, not on construction.
TDWriterScript::TDWriterScript(const Reference<css::uno::XComponentContext>& officeContext)
    : fContext(officeContext) {}

// Leaving the library behind is avoided on destruction; Remove does nothing more when it already
// ran, because it resets fOwned.
TDWriterScript::~TDWriterScript() {
    Remove();
}

bool TDWriterScript::Install() {
    // The container is created anew from the office's service manager on each install, and again
    // by Remove.
    const Reference<css::lang::XMultiComponentFactory> factory = fContext->getServiceManager();
    const Reference<css::script::XLibraryContainer> libraries(
        factory->createInstanceWithContext(
            rtl::OUString("com.sun.star.script.ApplicationScriptLibraryContainer"), fContext),
        UNO_QUERY);
    // A false answer here makes Run give up for good, so the caller works call by call.
    if (!libraries.is())
        return false;
    Reference<css::container::XNameContainer> library;
    // An existing library may belong to another connection of the program; it is loaded before its
    // modules are read and is not marked as owned, so Remove leaves it.
    if (libraries->hasByName(OU(kLibrary))) {
        libraries->loadLibrary(OU(kLibrary));
        library.set(libraries->getByName(OU(kLibrary)), UNO_QUERY);
    } else {
        // A library created here is owned: Remove takes it out again.
        library = libraries->createLibrary(OU(kLibrary));
        fOwned = true;
    }
    if (!library.is())
        return false;
    // The whole module text is compared as one UNO string, so an identical module left by another
    // connection is kept as it is and not counted as owned.
    const Any source(OU(kSource));
    if (!library->hasByName(OU(kModule))) {
        library->insertByName(OU(kModule), source);
        fOwned = true;
    } else if (library->getByName(OU(kModule)) != source) {
        // A module of another version of the program, left behind: this one takes its place.
        library->replaceByName(OU(kModule), source);
        fOwned = true;
    }
    return true;
}

// One script object per function name; the cache is cleared whenever the module is installed
// again, since scripts from an earlier install may no longer answer.
Reference<css::script::provider::XScript> TDWriterScript::ScriptOf(const char* function) {
    auto it = fScripts.find(function);
    if (it != fScripts.end())
        return it->second;
    // An empty context asks for the master provider of the application, which matches
    // location=application in the URI.
    const Reference<css::script::provider::XScriptProvider> provider =
        css::script::provider::theMasterScriptProviderFactory::get(fContext)->createScriptProvider(
            Any(rtl::OUString()));
    // For the function WalkLines the URI reads
    // vnd.sun.star.script:TarvWriter.Office.WalkLines?language=Basic&location=application.
    const rtl::OUString uri = OU(u"vnd.sun.star.script:") + OU(kLibrary) + OU(u".") + OU(kModule) + OU(u".") +
                              rtl::OUString::createFromAscii(function) +
                              OU(u"?language=Basic&location=application");
    const Reference<css::script::provider::XScript> script = provider->getScript(uri);
    fScripts[function] = script;
    return script;
}

// Returns false in three cases: permanent failure (fFailed), an Empty answer from the module, or
// two attempts that both threw; only the first and last leave the object failed.
bool TDWriterScript::Run(const char* function, const Sequence<Any>& args, Any& result) {
    // A first exception sets fInstalled to false, so the second attempt installs again and looks
    // the script up anew; a second exception ends the loop.
    for (int attempt = 0; attempt < 2 && !fFailed; ++attempt) {
        try {
            if (!fInstalled) {
                // Cached scripts refer to the module as it stood before; they are dropped before
                // it is put in again.
                fScripts.clear();
                // Install reporting false is final, unlike an exception, which still allows the
                // second attempt.
                if (!Install()) {
                    fFailed = true;
                    return false;
                }
                fInstalled = true;
            }
            // The output parameters are required by invoke but not read: the module's functions
            // answer only through their return value.
            Sequence<sal_Int16> outIndex;
            Sequence<Any> out;
            const Any answer = ScriptOf(function)->invoke(args, outIndex, out);
            // Counted even when the answer is Empty: the function did run in the office.
            ++fRuns;
            // An Empty answer leaves the object usable: the next Run calls the module again.
            if (!answer.hasValue())
                return false; // the function met an error and said so: this work goes call by call
            result = answer;
            return true;
        } catch (const css::uno::Exception&) {
            // Taken out by another connection of the program, perhaps: put in once more.
            fInstalled = false;
        }
    }
    // Reached only after both attempts threw; from here on every Run answers false at once.
    fFailed = true;
    return false;
}

void TDWriterScript::Remove() {
    // Set first so that no later Run puts the module back in after it has been taken out.
    fFailed = true;
    fScripts.clear();
    // A library this object did not create or write into stays for the connection that did.
    if (!fOwned)
        return;
    // Reset before the office is asked, so a second Remove (from the destructor) does nothing even
    // if this one throws.
    fOwned = false;
    try {
        const Reference<css::script::XLibraryContainer> libraries(
            fContext->getServiceManager()->createInstanceWithContext(
                rtl::OUString("com.sun.star.script.ApplicationScriptLibraryContainer"), fContext),
            UNO_QUERY);
        // The library may already be gone, taken out by another connection that owned it as well,
        // or lost with the office.
        if (libraries.is() && libraries->hasByName(OU(kLibrary)))
            libraries->removeLibrary(OU(kLibrary));
    } catch (const css::uno::Exception&) {
        // The office went, or the library with it.
    }
}
