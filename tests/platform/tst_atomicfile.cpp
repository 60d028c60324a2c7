#include <QTest>

#include "AtomicFile.h"
#include "DiskFixture.h"
#include "RuntimeError.h"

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

} // namespace

// The writer of every save: what it replaces and what it leaves beside the
// file it writes.
class TestAtomicFile : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void onlyAFileIsReplaced_data();
    void onlyAFileIsReplaced();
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

QTEST_GUILESS_MAIN(TestAtomicFile)
#include "tst_atomicfile.moc"
