#pragma once
// Contacts in: the vCard files that phones, mail programs and web address
// books export (versions 2.1, 3.0 and 4.0). Every contact with a birthday
// (BDAY), a wedding anniversary (ANNIVERSARY, X-ANNIVERSARY,
// X-EVOLUTION-ANNIVERSARY) or a death date (DEATHDATE) becomes a person, named
// by FN, else by N as family name then given name. A date without a year
// (--0315, or the years some phones write in its place) has "?" for its year;
// the notices are those a new person gets. Contacts without any of those
// dates are left out, and so is a contact whose name holds a character the
// data file cannot store (a comma becomes "，", as when typed).
//
// The reading: lines unfolded (a line that starts with a blank goes on the
// one before; a quoted-printable value ending in "=" goes on the next line),
// parameters, backslash escapes, quoted-printable with its CHARSET (version
// 2.1), UTF-8 otherwise (Shift_JIS where a value is not UTF-8).

#include "RecordStore.h"

#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <vector>

namespace editor {

// What a vCard file gave.
struct VCardImport {
    int contacts = 0;                // the contacts read
    std::vector<RecordData> persons; // the persons made, in file order
    QStringList refused;             // names left out: characters the file cannot store
};

// Whether a file's first line opens a vCard (a UTF-8 byte order mark before
// it allowed; the line may run on past an LF, which ends it here).
bool IsVCardHead(QByteArrayView firstLine);

// Reads the contacts of a vCard file's bytes.
VCardImport ReadVCards(QByteArrayView bytes);

// A vCard file's bytes; error 7 (out of memory) for a file larger than any address book
// (64 MiB), which is not read.
QByteArray ReadVCardFile(const QString &path);

// The message that tells what an import gave: the contacts read, the persons
// made, and the names left out.
QString VCardImportMessage(const VCardImport &import);

} // namespace editor
