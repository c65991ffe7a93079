#pragma once

// What the files of Word mode on Writer share to speak UNO: string conversions and the error text of a
// UNO exception. Only the Writer component and its tests include it.

#include <com/sun/star/uno/Exception.hpp>
#include <rtl/ustring.hxx>

#include <QString>

namespace css = com::sun::star;

// A Qt string as a UNO string and back.
inline rtl::OUString ToOU(const QString& s) {
    return rtl::OUString(reinterpret_cast<const sal_Unicode*>(s.utf16()), sal_Int32(s.size()));
}
inline QString ToQ(const rtl::OUString& s) {
    return QString(reinterpret_cast<const QChar*>(s.getStr()), s.getLength());
}

// The message of a UNO exception (its type's name when it has none).
QString UnoErrorText(const css::uno::Exception& e);

// The text of a TDWordError for a failed call into the office: what was being done, and the office's
// own message; a connection that broke (disposed, or the bridge's own message) says so.
QString OfficeFailure(const QString& what, const css::uno::Exception& e, bool disposed = false);

// Whether a failed call means that the connection to the office broke (the office was closed or died),
// rather than that the office refused the call.
bool OfficeConnectionLost(const css::uno::Exception& e);
