/*
 * Checks that the settings store keeps values under an application, a section and a key, and gives
 * the caller's default for what is absent. Each test works in a temporary folder of its own, so
 * the tests share no files and can run in any order. Values are written through one store and read
 * back through it or through a second one on the same folder. Where the result cannot show whether
 * the file was touched, its inode is compared before and after.
 */
#include <QTest>

#include "SettingsStore.h"

#include <QFile>
#include <QTemporaryDir>

#include <sys/stat.h>

using platform::SettingsStore;

class TestSettingsStore : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void readGivesDefaultWhenAbsent();
    void writeThenReadBack();
    void unchangedValuesLeaveTheFileAlone();
    void applicationsAreSeparate();
    void deleteRemovesEverything();
    void defaultFolderFollowsXdgConfigHome();
};

void TestSettingsStore::readGivesDefaultWhenAbsent()
{
    QTemporaryDir dir;
    SettingsStore s(dir.path());
    QCOMPARE(s.Read("Yomikane", "saizu", "top", "840"), QStringLiteral("840"));
    QCOMPARE(s.Read("Yomikane", "settei", "ongaku", ""), QString());
}

void TestSettingsStore::writeThenReadBack()
{
    QTemporaryDir dir;
    // The subfolder does not exist yet, so the first write has to make it.
    SettingsStore s(dir.path() + "/sub");
    // The comma, the space and the kanji must come back unchanged, as one string.
    s.Write("Yomikane", "tannyugamen", "ktpath", QStringLiteral("/home/太郎/ヨミカネ, 2"));
    s.Write("Yomikane", "settei", "ongaku", "0");
    // A second store on the same folder, as the other program would open it.
    SettingsStore other(dir.path() + "/sub");
    QCOMPARE(other.Read("Yomikane", "tannyugamen", "ktpath", ""), QStringLiteral("/home/太郎/ヨミカネ, 2"));
    // The default differs from the stored "0", so a lost write would show as "1".
    QCOMPARE(other.Read("Yomikane", "settei", "ongaku", "1"), QStringLiteral("0"));
}

// The file's inode: a write replaces the file with a new one.
static ino_t inodeOf(const QString &path)
{
    struct stat st = {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_ino : 0;
}

// Values written as they are stored already (a start storing the version
// of the last one) leave the file as it was; one changed value, or an empty
// one where there was none, replaces it, the others kept.
void TestSettingsStore::unchangedValuesLeaveTheFileAlone()
{
    QTemporaryDir dir;
    SettingsStore s(dir.path());
    const QString file = s.fileOf("rkymNyuryoku");
    s.Write("rkymNyuryoku", {{"M2", "Major", "1"}, {"M2", "Minor", "0"}, {"M2", "path", "/opt/太郎, 2/"}});
    const ino_t written = inodeOf(file);
    // A failed stat gives 0; without this check, two failures would pass below as an unchanged
    // file.
    QVERIFY(written != 0);
    s.Write("rkymNyuryoku", {{"M2", "Major", "1"}, {"M2", "Minor", "0"}, {"M2", "path", "/opt/太郎, 2/"}});
    s.Write("rkymNyuryoku", "M2", "Minor", "0");
    QCOMPARE(inodeOf(file), written);

    // Only Minor changes, from 0 to 1; path is left out of this write and must survive it.
    s.Write("rkymNyuryoku", {{"M2", "Major", "1"}, {"M2", "Minor", "1"}});
    const ino_t rewritten = inodeOf(file);
    QVERIFY(rewritten != written);
    QCOMPARE(s.Read("rkymNyuryoku", "M2", "Minor", ""), QStringLiteral("1"));
    QCOMPARE(s.Read("rkymNyuryoku", "M2", "Major", ""), QStringLiteral("1"));
    QCOMPARE(s.Read("rkymNyuryoku", "M2", "path", ""), QStringLiteral("/opt/太郎, 2/"));

    s.Write("rkymNyuryoku", "F1", "top", "");
    // Compared with the second inode, since the number of the first file is free again and may be
    // reused.
    QVERIFY(inodeOf(file) != rewritten);
    // The default tells a stored empty value from a missing one.
    QCOMPARE(s.Read("rkymNyuryoku", "F1", "top", "(absent)"), QString());
}

void TestSettingsStore::applicationsAreSeparate()
{
    QTemporaryDir dir;
    SettingsStore s(dir.path());
    s.Write("Yomikane", "M2", "path", "notifier");
    s.Write("rkymNyuryoku", "M2", "path", "/opt/editor/");
    QCOMPARE(s.Read("rkymNyuryoku", "M2", "path", ""), QStringLiteral("/opt/editor/"));
    QCOMPARE(s.Read("Yomikane", "M2", "path", ""), QStringLiteral("notifier"));
}

void TestSettingsStore::deleteRemovesEverything()
{
    QTemporaryDir dir;
    SettingsStore s(dir.path());
    s.Write("Yomikane", "saizu", "top", "1000");
    s.Write("Yomikane", "zenkaiKidou", "snen", "2026");
    s.Write("rkymNyuryoku", "F1", "top", "5");
    s.Delete("Yomikane");
    // 1000 was stored, so getting 840 shows that the value is gone.
    QCOMPARE(s.Read("Yomikane", "saizu", "top", "840"), QStringLiteral("840"));
    QCOMPARE(s.Read("Yomikane", "zenkaiKidou", "snen", "0"), QStringLiteral("0"));
    QVERIFY(!QFile::exists(s.fileOf("Yomikane")));
    QCOMPARE(s.Read("rkymNyuryoku", "F1", "top", ""), QStringLiteral("5"));
}

void TestSettingsStore::defaultFolderFollowsXdgConfigHome()
{
    QTemporaryDir dir;
    const QByteArray old = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", dir.path().toUtf8());
    SettingsStore s;
    // Put back before the first check, because a failing QVERIFY returns at once and would leave
    // the variable changed. A null value means it was unset, not empty.
    if (old.isNull())
        qunsetenv("XDG_CONFIG_HOME");
    else
        qputenv("XDG_CONFIG_HOME", old);
    QVERIFY(s.folder.startsWith(dir.path() + "/"));
    s.Write("Yomikane", "jyufukuKidou", "bango", "1");
    QVERIFY(QFile::exists(s.fileOf("Yomikane")));
}

QTEST_GUILESS_MAIN(TestSettingsStore)
#include "tst_settingsstore.moc"
