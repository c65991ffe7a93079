#pragma once

#include "hosts/word/wordoperations.h"

#include <QString>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

// A Word implementation under test: it makes a Word whose only open document is given as plain text
// in the simulator's format (a blank line between paragraphs, "| a | b |" for a table row), active, with
// the selection at its start. Every implementation of the Word operations adds its factory here, and
// the operation tests run on each.
struct WordHostFactory {
    std::string Name;
    std::function<std::shared_ptr<TDWordOperations>(const QString& plainText)> Make;
    // Why this implementation cannot run here (its tests are skipped with that text); empty or unset
    // when it can.
    std::function<QString()> Unavailable;
};

std::vector<WordHostFactory> WordHostFactories();

// A factory prints as its name in the tests' names and messages.
inline void PrintTo(const WordHostFactory& factory, std::ostream* os) {
    *os << factory.Name;
}
