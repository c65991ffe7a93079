#pragma once

#include <QString>
#include <QtGlobal>

// The dispatch identifiers of the InDesign and InCopy scripting members. Each is a 32-bit number whose
// four bytes, read from the most significant one, spell the member's four-letter code; the codes are
// the names the scripting interface uses for its members.
namespace TDDispatch {

// The identifier spelt by a four-letter code.
constexpr quint32 Id(const char (&code)[5]) {
    return (quint32(quint8(code[0])) << 24) | (quint32(quint8(code[1])) << 16) |
           (quint32(quint8(code[2])) << 8) | quint32(quint8(code[3]));
}

constexpr quint32 docs = Id("docs"); // application: its documents
constexpr quint32 pacd = Id("pacd"); // application: the active document
constexpr quint32 cnte = Id("cnte"); // any collection: number of elements
constexpr quint32 item = 0;          // any collection (default member): the element with a number, from 1
constexpr quint32 flos = Id("flos"); // document: its stories
constexpr quint32 pars = Id("pars"); // story: its paragraphs
constexpr quint32 wrds = Id("wrds"); // story: its words
constexpr quint32 chrs = Id("chrs"); // story: its characters
constexpr quint32 strp = Id("strp"); // selected object: the story that holds it
constexpr quint32 pidx = Id("pidx"); // document, story, paragraph, found text: index
constexpr quint32 pcnt = Id("pcnt"); // paragraph, found text, character: text (get and put)
constexpr quint32 FGrp = Id("FGrp"); // paragraph: grep search with the current preferences
constexpr quint32 isvd = Id("isvd"); // document: saved to a file
constexpr quint32 fnam = Id("fnam"); // document: full file name

static_assert(docs == 0x646F6373 && pacd == 0x70616364 && cnte == 0x636E7465);
static_assert(flos == 0x666C6F73 && pars == 0x70617273 && wrds == 0x77726473 && chrs == 0x63687273);
static_assert(strp == 0x73747270 && pidx == 0x70696478 && pcnt == 0x70636E74 && FGrp == 0x46477270);
static_assert(isvd == 0x69737664 && fnam == 0x666E616D);

// The four-letter code of an identifier ("flos" for 0x666C6F73); "(default)" for 0.
inline QString Name(quint32 id) {
    if (id == item)
        return QStringLiteral("(default)");
    const char code[4] = {char(id >> 24), char(id >> 16), char(id >> 8), char(id)};
    return QString::fromLatin1(code, 4);
}

} // namespace TDDispatch
