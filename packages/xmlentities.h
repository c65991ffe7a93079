#pragma once

#include <QStringView>

// The character of an HTML named entity reference (the XHTML 1.x document types name them: "nbsp",
// "mdash", "laquo" ...), by its name without "&" and ";"; 0 for a name that is not one of them. The
// five of XML are among them.
char32_t HtmlEntity(QStringView name);
