#include "core/fileerror.h"

#include <cstring>

QString FileErrorText(const QFileDevice& file, int systemError) {
    const QString text = file.errorString();
    // Qt loses the system's reason on some paths ("Unknown error"); errno still has it.
    if (systemError != 0 && (text.isEmpty() || text == QLatin1String("Unknown error")))
        return QString::fromLocal8Bit(std::strerror(systemError));
    return text;
}
