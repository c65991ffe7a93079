#pragma once

#include "hosts/word/sim/wordsimulator.h"
#include "hosts/word/worderror.h"

#include <QStringList>

// A simulated Word that also writes down the find texts and moves it is asked for, and can be told to
// fail at the n-th find, as a Word that went away would.
class RecordingWord : public TDWordSimulator {
public:
    bool FindExecute(const TDWordFindArgs& args) override {
        Finds << args;
        if (FailAtFind > 0 && Finds.size() >= FailAtFind)
            throw TDWordError(QStringLiteral("Сервер RPC недоступен."));
        return TDWordSimulator::FindExecute(args);
    }
    void HomeKey(int unit, bool extend) override {
        ++Homes;
        TDWordSimulator::HomeKey(unit, extend);
    }
    // The find texts, in order.
    QStringList FindTexts() const {
        QStringList out;
        for (const TDWordFindArgs& a : Finds)
            out << a.FindText;
        return out;
    }

    QList<TDWordFindArgs> Finds;
    int Homes = 0;
    int FailAtFind = 0; // 0: never
};
