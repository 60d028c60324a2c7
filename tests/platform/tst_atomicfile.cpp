#include <QTest>

#include "AtomicFile.h"
#include "DiskFixture.h"
#include "RuntimeError.h"

#include <csignal>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>

using namespace platform;

namespace {

// What stands in the place of the file a save is to replace.
enum Node { Fifo, Socket, Device, Folder };

bool make(Node node, const QByteArray &path)
{
    switch (node) {
    case Fifo: return ::mkfifo(path.constData(), 0600) == 0;
    case Device: return ::mknod(path.constData(), S_IFCHR | 0600, makedev(1, 3)) == 0; // a null device
    case Folder: return ::mkdir(path.constData(), 0700) == 0;
    case Socket: {
        sockaddr_un at{};
        at.sun_family = AF_UNIX;
        if (path.size() >= qsizetype(sizeof at.sun_path))
            return false;
        std::memcpy(at.sun_path, path.constData(), static_cast<size_t>(path.size()));
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        const bool bound = fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr *>(&at), sizeof at) == 0;
        if (fd >= 0)
            ::close(fd);
        return bound;
    }
    }
    return false;
}

// A save to the file that is killed while it writes, as by a signal or a
// power cut; what it leaves beside the file, by name.
QList<QByteArray> killedSave(const disk::Folder &dir, const QByteArray &name)
{
    const QList<QByteArray> before = disk::namesIn(dir.bytes());
    const QByteArray got = disk::inChild(0, [&] {
        ReplaceFile(QFile::decodeName(dir.bytes() + name), [](const Pieces &put) {
            put("half a file");
            ::raise(SIGKILL);
        });
        return QByteArray("saved");
    });
    if (got != "(child failed)")
        return {"(not killed)"};
    QList<QByteArray> left = disk::namesIn(dir.bytes());
    left.removeIf([&](const QByteArray &n) { return before.contains(n); });
    return left;
}

} // namespace

// The writer of every save: what it replaces and what it leaves beside the
// file it writes.
class TestAtomicFile : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void onlyAFileIsReplaced_data();
    void onlyAFileIsReplaced();
    void leftOverIsRemoved_data();
    void leftOverIsRemoved();
    void fileOfARunningSaveStays();
};

void TestAtomicFile::onlyAFileIsReplaced_data()
{
    QTest::addColumn<int>("node");
    QTest::addColumn<bool>("throughLink"); // saved to a link that leads to it
    QTest::newRow("a FIFO") << int(Fifo) << false;
    QTest::newRow("a link to a FIFO") << int(Fifo) << true;
    QTest::newRow("a socket") << int(Socket) << false;
    QTest::newRow("a device node") << int(Device) << false;
    QTest::newRow("a link to a device node") << int(Device) << true;
    QTest::newRow("a folder") << int(Folder) << false;
}

void TestAtomicFile::onlyAFileIsReplaced()
{
    QFETCH(int, node);
    QFETCH(bool, throughLink);
    disk::Folder dir;
    const QByteArray at = dir.bytes() + "node.txt";
    if (!make(Node(node), at)) {
        if (node == Device)
            QSKIP("making a device node needs root");
        QFAIL("the node could not be made");
    }
    const QByteArray name = throughLink ? "link.txt" : "node.txt";
    if (throughLink)
        QVERIFY(::symlink("node.txt", (dir.bytes() + name).constData()) == 0);
    struct stat before;
    QVERIFY(::lstat(at.constData(), &before) == 0);
    const QList<QByteArray> names = disk::namesIn(dir.bytes());

    try {
        ReplaceFile(QFile::decodeName(dir.bytes() + name), QByteArrayView("new\r\n"));
        QFAIL("saved in the place of what is no file");
    } catch (const RuntimeError &e) {
        QCOMPARE(e.number(), err::PathFileAccess);
        QVERIFY2(e.description().contains(QStringLiteral("「%1」は通常のファイルではないため、保存できません。")
                                              .arg(QString::fromLatin1(name))),
                 qPrintable(e.description()));
    }
    struct stat after;
    QVERIFY(::lstat(at.constData(), &after) == 0);
    QCOMPARE(after.st_ino, before.st_ino);
    QCOMPARE(after.st_mode, before.st_mode);
    if (throughLink) {
        QVERIFY(::lstat((dir.bytes() + name).constData(), &after) == 0);
        QVERIFY(S_ISLNK(after.st_mode));
    }
    QCOMPARE(disk::namesIn(dir.bytes()), names); // nothing left beside it
}

void TestAtomicFile::leftOverIsRemoved_data()
{
    QTest::addColumn<QByteArray>("killed"); // the name the killed save wrote to
    QTest::addColumn<QByteArray>("saved");  // the name the next save writes to
    QTest::addColumn<bool>("removed");
    const QByteArray longest = QByteArray(251, 'n') + ".txt";
    QTest::newRow("left by a save to the same file") << QByteArray("data.txt") << QByteArray("data.txt") << true;
    QTest::newRow("left by a save through a link to it")
        << QByteArray("link.txt") << QByteArray("data.txt") << true;
    QTest::newRow("left by a save to another file") << QByteArray("other.txt") << QByteArray("data.txt") << false;
    QTest::newRow("left by a save to a name of the longest kind") << longest << longest << true;
}

void TestAtomicFile::leftOverIsRemoved()
{
    QFETCH(QByteArray, killed);
    QFETCH(QByteArray, saved);
    QFETCH(bool, removed);
    disk::Folder dir;
    QVERIFY(disk::writeAt(dir.bytes() + "data.txt", "old\r\n"));
    QVERIFY(disk::writeAt(dir.bytes() + "other.txt", "other\r\n"));
    QVERIFY(::symlink("data.txt", (dir.bytes() + "link.txt").constData()) == 0);
    QList<QByteArray> expected = disk::namesIn(dir.bytes());
    const QList<QByteArray> left = killedSave(dir, killed);
    QCOMPARE(left.size(), 1);
    QVERIFY2(left[0].startsWith('.'), left[0].constData()); // hidden from the folder's listings

    ReplaceFile(QFile::decodeName(dir.bytes() + saved), QByteArrayView("new\r\n"));
    QCOMPARE(disk::readAt(dir.bytes() + saved), QByteArray("new\r\n"));
    QCOMPARE(disk::readAt(dir.bytes() + "other.txt"), QByteArray("other\r\n"));
    if (!expected.contains(saved))
        expected.append(saved);
    if (!removed)
        expected.append(left[0]);
    std::sort(expected.begin(), expected.end());
    QCOMPARE(disk::namesIn(dir.bytes()), expected);
}

void TestAtomicFile::fileOfARunningSaveStays()
{
    // While one save writes data.txt, a save to it is killed and then
    // another one made: the new file the first one is writing stays, the
    // one the killed save left goes.
    disk::Folder dir;
    QVERIFY(disk::writeAt(dir.bytes() + "data.txt", "old\r\n"));
    const QString path = dir.filePath("data.txt");
    QList<QByteArray> stale, during, after;
    ReplaceFile(path, [&](const Pieces &put) {
        put("first\r\n");
        stale = killedSave(dir, "data.txt");
        during = disk::namesIn(dir.bytes());
        ReplaceFile(path, QByteArrayView("second\r\n"));
        after = disk::namesIn(dir.bytes());
    });
    QCOMPARE(stale.size(), 1);
    QCOMPARE(during.size(), 3); // data.txt, the stale file and the running save's
    QVERIFY(during.contains(stale[0]));
    QList<QByteArray> expected = during;
    expected.removeAll(stale[0]);
    QCOMPARE(after, expected);
    QCOMPARE(disk::readAt(dir.bytes() + "data.txt"), QByteArray("first\r\n"));
    QCOMPARE(disk::namesIn(dir.bytes()), QList<QByteArray>{"data.txt"});
}

QTEST_GUILESS_MAIN(TestAtomicFile)
#include "tst_atomicfile.moc"
