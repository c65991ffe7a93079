#pragma once

#include <QString>

// The manual "tarv.html": beside the program, else in share/tarv of an installed copy. Empty when it
// is in neither place.
QString ManualFileName(const QString& exeDir);
