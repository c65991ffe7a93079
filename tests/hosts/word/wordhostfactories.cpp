#include "tests/hosts/word/wordhostfactories.h"

#include "hosts/word/wordsimulator.h"

std::vector<WordHostFactory> WordHostFactories() {
    return {
        {"Simulator",
         [](const QString& text) -> std::shared_ptr<TDWordOperations> {
             auto word = std::make_shared<TDWordSimulator>();
             word->AddPlainText(QStringLiteral("/tmp/документ.docx"), text);
             return word;
         }},
    };
}
