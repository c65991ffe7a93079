#pragma once

#include <QFileDevice>
#include <QString>

// The reason a file operation failed: the device's error text, or the system's text for systemError
// (an errno value taken right after the failure) where Qt has none ("Unknown error").
QString FileErrorText(const QFileDevice& file, int systemError);
