/*
 * Lists every Word implementation that the operation tests run on. Each entry pairs a name with a
 * maker that builds an open document from plain text. The simulator is always present; Writer
 * joins only when TARV_WITH_WRITER is defined and reports through WriterUnavailable when it cannot
 * run.
 */
#include "tests/hosts/word/wordhostfactories.h"

#include "hosts/word/sim/wordsimulator.h"

#ifdef TARV_WITH_WRITER
#include "hosts/writer/writerword.h"
#include "tests/hosts/writer/writertesting.h"

#include <QDir>
#include <QTemporaryDir>
#endif

std::vector<WordHostFactory> WordHostFactories() {
    return {
        {"Simulator",
         [](const QString& text) -> std::shared_ptr<TDWordOperations> {
             auto word = std::make_shared<TDWordSimulator>();
             // The document gets a fixed path, which the connection tests expect as the opened
             // file's name.
             word->AddPlainText(QStringLiteral("/tmp/документ.docx"), text);
             return word;
         },
         {}},
#ifdef TARV_WITH_WRITER
        // LibreOffice Writer: the text made into an .odt by the office, opened through the operations.
        {"Writer",
         [](const QString& text) -> std::shared_ptr<TDWordOperations> {
             QTemporaryDir dir;
             const QString path = QDir(dir.path()).filePath(QStringLiteral("документ.odt"));
             // The office writes the .odt from the text first; only then is a Writer instance
             // created to open it.
             MakeWriterDocument(text, path);
             std::shared_ptr<TDWriterWord> word = TestWriterWord();
             word->DocumentsOpen(path);
             return word;
         },
         [] {
             return WriterUnavailable();
         }},
#endif
    };
}
