#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

// Sets an environment variable for the life of the object, then gives it back its old value (or unsets it).
class ScopedEnv {
public:
    ScopedEnv(const char* name, const QString& value)
        : fName(name), fOld(qgetenv(name)), fWasSet(qEnvironmentVariableIsSet(name)) {
        qputenv(name, value.toUtf8());
    }
    ~ScopedEnv() {
        if (fWasSet)
            qputenv(fName, fOld);
        else
            qunsetenv(fName);
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* fName;
    QByteArray fOld;
    bool fWasSet;
};
