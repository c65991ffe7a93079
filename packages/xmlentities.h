#pragma once

#include <QString>
#include <QStringView>

// The character of an HTML named entity reference (the XHTML 1.x document types name them: "nbsp",
// "mdash", "laquo" ...), by its name without "&" and ";"; 0 for a name that is not one of them. The
// five of XML are among them.
char32_t HtmlEntity(QStringView name);

// The markup for a character written into element text: "&lt;", "&gt;", "&amp;", a character reference
// for a control character other than TAB, else the character itself.
QString XmlTextMarkup(QChar c);
