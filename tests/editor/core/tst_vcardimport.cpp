// Contacts in: vCard files of each version, shaped as phones, mail programs
// and web address books export them, read into persons; and the reader's
// pieces on small texts (folded lines, escapes, quoted-printable, the dates).

#include "StoreFixture.h"

#include "DataFile.h"
#include "FileCommands.h"
#include "VCardImport.h"
#include "RecordingDialogs.h"

#include <QFile>
#include <QTest>

using namespace editor;

namespace {

// Gives an empty array when the file cannot be opened, so a caller has to check for that before it
// trusts a result.
QByteArray fixtureBytes(const QString &name)
{
    QFile f(QStringLiteral(TEST_DATA_DIR "/editor/") + name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A person as "name: birth / death / wedding", each date y/m/d, and the
// notice days and flag of the birth row.
QString shown(const RecordData &d)
{
    // Rows 0, 1 and 2 of the dates are birth, death and wedding. A person with a birthday only
    // reads "A: 1985/7/20 / ?/?/? / ?/?/? notice 0,1", where a question mark is the text held for
    // an unknown part.
    QStringList rows;
    for (int r = 0; r < 3; ++r)
        rows.append(d.dates[r][Year] + QLatin1Char('/') + d.dates[r][Month] + QLatin1Char('/') + d.dates[r][Day]);
    return d.name + QStringLiteral(": ") + rows.join(QStringLiteral(" / ")) + QStringLiteral(" notice ")
        + d.dates[0][NoticeDays] + QLatin1Char(',') + d.dates[0][NotifyFlag];
}

// Keeps the order of the persons, so one comparison checks their number, their order and their
// fields.
QStringList shownAll(const std::vector<RecordData> &persons)
{
    QStringList all;
    for (const RecordData &d : persons)
        all.append(shown(d));
    return all;
}

} // namespace

class TestVCardImport : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void exportsOfEachVersion_data();
    void exportsOfEachVersion();
    void smallTexts_data();
    void smallTexts();
    void headOfTheFile_data();
    void headOfTheFile();
    void message();
    void openedAsData_data();
    void openedAsData();
};

// The number of contacts can exceed persons and refused together, since a contact that gives no
// person need not be refused. The 3.0 file has 4 contacts: 2 become persons, 1 is refused by name,
// and 1 is in neither list.
void TestVCardImport::exportsOfEachVersion_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("contacts");
    QTest::addColumn<QStringList>("persons");
    QTest::addColumn<QStringList>("refused");
    QTest::newRow("2.1 of a phone: Shift_JIS and UTF-8 quoted-printable, a soft line break")
        << "contacts-21.vcf" << 3
        << QStringList{"山田 太郎: 1950/1/10 / ?/?/? / ?/?/? notice 0,1",
                       "田中 みどり: 1990/2/28 / ?/?/? / 2015/11/22 notice 0,1"}
        << QStringList{};
    // The plain comma of the name comes out as a full-width one. The contact whose name Shift_JIS
    // cannot hold is not altered but left out and listed as refused; its character lies above
    // U+FFFF, hence the UTF-32 literal.
    QTest::newRow("3.0 of an address book: a year left out, a comma, a character outside Shift_JIS")
        << "contacts-30.vcf" << 4
        << QStringList{"鈴木 花子: ?/3/15 / ?/?/? / 2010/6/1 notice 0,1",
                       "Smith， Anna: 1985/7/20 / ?/?/? / ?/?/? notice 0,1"}
        << QStringList{QString::fromUcs4(U"吉田 \U00020BB7男")};
    QTest::newRow("4.0 with LF line ends: --MMDD, a death date, a name from N, a text date")
        << "contacts-40.vcf" << 3
        << QStringList{"佐藤 一郎: ?/4/2 / 2024/12/21 / 1958/6/3 notice 0,1",
                       "高橋 ケン: 2000/2/29 / ?/?/? / ?/?/? notice 0,1"}
        << QStringList{};
}

void TestVCardImport::exportsOfEachVersion()
{
    QFETCH(QString, file);
    QFETCH(int, contacts);
    QFETCH(QStringList, persons);
    QFETCH(QStringList, refused);
    const QByteArray bytes = fixtureBytes(file);
    // Stops here when the file was not read; otherwise the counts below would fail and point at
    // the reader.
    QVERIFY(!bytes.isEmpty());
    const VCardImport r = ReadVCards(bytes);
    QCOMPARE(r.contacts, contacts);
    QCOMPARE(shownAll(r.persons), persons);
    QCOMPARE(r.refused, refused);
    for (const RecordData &d : r.persons)
        QCOMPARE(int(d.codes[Kind]), int(KindPerson));
}

void TestVCardImport::smallTexts_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QStringList>("persons");
    const QByteArray begin = "BEGIN:VCARD\r\nVERSION:3.0\r\n";
    const QByteArray end = "END:VCARD\r\n";
    // Unfolding removes the line break and one blank after it. Two blanks follow the break here,
    // so the second stays as the space between Anna and Smith.
    QTest::newRow("a folded name") << begin + "FN:Anna\r\n  Smith\r\nBDAY:1985-07-20\r\n" + end
                                   << QStringList{"Anna Smith: 1985/7/20 / ?/?/? / ?/?/? notice 0,1"};
    // After the C++ escapes the value reads A\;B\\C\nD. The escaped line break becomes a blank, as
    // a name has to stay on one line.
    QTest::newRow("escapes: semicolon, backslash, line break")
        << begin + "FN:A\\;B\\\\C\\nD\r\nBDAY:19850720\r\n" + end
        << QStringList{"A;B\\C D: 1985/7/20 / ?/?/? / ?/?/? notice 0,1"};
    // Of the five parts of N only the first two are used; Maria and Dr. do not reach the name.
    QTest::newRow("N when FN is empty: family name, then given name")
        << begin + "FN:\r\nN:Smith;Anna;Maria;Dr.;\r\nBDAY:1985-07-20\r\n" + end
        << QStringList{"Smith Anna: 1985/7/20 / ?/?/? / ?/?/? notice 0,1"};
    QTest::newRow("a group before the property, lower case names")
        << begin + "fn:Anna\r\nitem1.bday:1985-07-20\r\n" + end
        << QStringList{"Anna: 1985/7/20 / ?/?/? / ?/?/? notice 0,1"};
    QTest::newRow("year 0000 and --MM-DD have no year")
        << begin + "FN:A\r\nBDAY:0000-03-15\r\nANNIVERSARY:--06-01\r\n" + end
        << QStringList{"A: ?/3/15 / ?/?/? / ?/6/1 notice 0,1"};
    // 2001 is no leap year, there is no month 13, and April has 30 days. With all three dates
    // dropped the contact has none left, and no person is made from it.
    QTest::newRow("days that are no dates are left out")
        << begin + "FN:A\r\nBDAY:2001-02-29\r\nANNIVERSARY:2001-13-01\r\nDEATHDATE:2001-04-31\r\n" + end
        << QStringList{};
    QTest::newRow("the first of two birthdays counts")
        << begin + "FN:A\r\nBDAY:1985-07-20\r\nBDAY:1999-01-01\r\n" + end
        << QStringList{"A: 1985/7/20 / ?/?/? / ?/?/? notice 0,1"};
    // The inner END must close only the inner contact. A's birthday comes after it and still
    // counts, while B's name and date must not reach A.
    QTest::newRow("a contact inside another is part of it")
        << begin + "FN:A\r\nAGENT:BEGIN:VCARD\r\nBEGIN:VCARD\r\nFN:B\r\nBDAY:1999-01-01\r\nEND:VCARD\r\n"
               "BDAY:1985-07-20\r\n" + end
        << QStringList{"A: 1985/7/20 / ?/?/? / ?/?/? notice 0,1"};
    QTest::newRow("a last contact without END") << begin + "FN:A\r\nBDAY:1985-07-20\r\n"
                                                 << QStringList{"A: 1985/7/20 / ?/?/? / ?/?/? notice 0,1"};
    // The value starts at the first colon outside quotes. Splitting at the first colon of the line
    // would make the name b":A.
    QTest::newRow("a quoted colon in a parameter")
        << begin + "FN;X-NOTE=\"a:b\":A\r\nBDAY:1985-07-20\r\n" + end
        << QStringList{"A: 1985/7/20 / ?/?/? / ?/?/? notice 0,1"};
}

void TestVCardImport::smallTexts()
{
    QFETCH(QByteArray, text);
    QFETCH(QStringList, persons);
    QCOMPARE(shownAll(ReadVCards(text).persons), persons);
}

void TestVCardImport::headOfTheFile_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<bool>("vcard");
    QTest::newRow("BEGIN:VCARD") << QByteArray("BEGIN:VCARD") << true;
    QTest::newRow("lower case, blanks around") << QByteArray(" begin:vcard ") << true;
    // The literal is in two pieces because B and E are hex digits: written as one, \xBF would run
    // on into BEGIN.
    QTest::newRow("after a byte order mark") << QByteArray("\xEF\xBB\xBF" "BEGIN:VCARD") << true;
    QTest::newRow("with LF line ends, the file on") << QByteArray("BEGIN:VCARD\nVERSION:4.0\n") << true;
    // VCALENDAR and VCARD share their first three letters, so a comparison of the beginning alone
    // must go further than that.
    QTest::newRow("a calendar") << QByteArray("BEGIN:VCALENDAR") << false;
    QTest::newRow("a data file") << QByteArray("0,0,7,") << false;
}

void TestVCardImport::headOfTheFile()
{
    QFETCH(QByteArray, line);
    QFETCH(bool, vcard);
    QCOMPARE(IsVCardHead(line), vcard);
}

// The message names at most 20 refused contacts and counts the rest. With 22 names, 名0 to 名19
// appear and 22 - 20 = 2 are left for the closing count. Without refused contacts the first
// sentence stands alone.
void TestVCardImport::message()
{
    VCardImport r;
    r.contacts = 30;
    r.persons.resize(5);
    QCOMPARE(VCardImportMessage(r), QStringLiteral("30件の連絡先を読み、5人の個人情報を作りました。"));
    for (int i = 0; i < 22; ++i)
        r.refused.append(QStringLiteral("名%1").arg(i));
    const QString text = VCardImportMessage(r);
    QVERIFY(text.contains(QStringLiteral("名0、名1")));
    QVERIFY(text.contains(QStringLiteral("名19")));
    QVERIFY(!text.contains(QStringLiteral("名20")));
    QVERIFY(text.endsWith(QStringLiteral(" ほか2件")));
}

// Mode 0 replaces the data in the store, mode 1 adds to it.
void TestVCardImport::openedAsData_data()
{
    QTest::addColumn<int>("mode");
    QTest::newRow("開く (新規)") << 0;
    QTest::newRow("開く (今のデータに追加)") << 1;
}

// Opened as the open commands open a file: the persons listed after what is
// there, unsaved, and the file of contacts never the file a save writes.
void TestVCardImport::openedAsData()
{
    QFETCH(int, mode);
    fixture::Services f;
    RecordStore s;
    fixture::add(s, fixture::person(QStringLiteral("甲")));
    s.CurFileName = QStringLiteral("家族.txt");
    s.Paths[3] = QStringLiteral("/data/");
    // Set back to 0 after the person is added, so that the 1 checked below can only come from the
    // import.
    s.Modified = 0;
    RecordingDialogs dialogs;
    QVERIFY(hiraku21(f.sv, s, dialogs, mode, QStringLiteral(TEST_DATA_DIR "/editor/contacts-40.vcf")));
    QCOMPARE(dialogs.questions.size(), 1);
    QCOMPARE(dialogs.questions[0].text, QStringLiteral("3件の連絡先を読み、2人の個人情報を作りました。"));
    QCOMPARE(dialogs.questions[0].icon, AskIcon::Information);
    // The contacts give 2 persons. Mode 0 drops 甲 and leaves those 2; mode 1 keeps it and lists 1
    // + 2 = 3.
    QCOMPARE(s.ListCount, mode == 0 ? 2 : 3);
    QCOMPARE(int(s.Modified), 1);
    // A new list has no file name yet, so a save cannot overwrite the contacts; an extended list
    // keeps the name of its own data file.
    QCOMPARE(s.CurFileName, mode == 0 ? QString() : QStringLiteral("家族.txt"));
    QVERIFY(f.reports.isEmpty());
}

QTEST_GUILESS_MAIN(TestVCardImport)
#include "tst_vcardimport.moc"
