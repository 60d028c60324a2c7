#include "AtomicFile.h"

#include "FileName.h"
#include "RuntimeError.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QRandomGenerator>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// The run-time error of a failed write, create or rename.
int errorOf(int code)
{
    switch (code) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG: // the file-size limit counts as a full disk
        return err::DiskFull;
    case EACCES:
    case EPERM:
    case EROFS:
    case ETXTBSY:
        return err::PermissionDenied;
    case ENOENT:
    case ENOTDIR:
        return err::PathNotFound;
    case EIO:
        return err::DeviceIO;
    default:
        return err::PathFileAccess;
    }
}

[[noreturn]] void fail(int code)
{
    throw RuntimeError(errorOf(code));
}

constexpr qsizetype kRandomDigits = 16;

// The start of the names of the new files of saves to the file of this
// name: ".NAME.save-", hidden so that no folder listing takes one for a data
// file, and named after the file so that one a save left behind can be
// found by the next save to it. A name too long to take that and the
// random digits is stood for by its digest.
QByteArray tempPrefix(const QByteArray &name)
{
    const QByteArray prefix = "." + name + ".save-";
    if (prefix.size() + kRandomDigits <= NAME_MAX)
        return prefix;
    return "." + QCryptographicHash::hash(name, QCryptographicHash::Sha1).toHex() + ".save-";
}

bool isTempName(QByteArrayView entry, const QByteArray &prefix)
{
    if (entry.size() != prefix.size() + kRandomDigits || !entry.startsWith(prefix))
        return false;
    const QByteArrayView digits = entry.sliced(prefix.size());
    return std::all_of(digits.begin(), digits.end(),
                       [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; });
}

// Removes the new files that earlier saves to the same file left behind
// when they never ended (the program killed, the power gone), which would
// otherwise stay for ever: each one that no save holds locked, as a save
// holds its own while it writes. Nothing here fails the save.
void removeLeftOvers(const QByteArray &folder, const QByteArray &prefix)
{
    DIR *dir = ::opendir(folder.isEmpty() ? "." : folder.constData());
    if (!dir)
        return;
    while (const dirent *e = ::readdir(dir)) {
        if (!isTempName(QByteArrayView(e->d_name), prefix))
            continue;
        const QByteArray name = folder + e->d_name;
        // Opened to be locked, whichever way its permissions allow.
        constexpr int how = O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
        int fd = ::open(name.constData(), O_RDONLY | how);
        if (fd < 0 && errno == EACCES)
            fd = ::open(name.constData(), O_WRONLY | how);
        if (fd < 0)
            continue;
        // Removed while it is held here, and only while the name still
        // stands for the file held.
        struct stat held, named;
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstat(fd, &held) == 0 && S_ISREG(held.st_mode)
            && ::lstat(name.constData(), &named) == 0 && named.st_dev == held.st_dev && named.st_ino == held.st_ino)
            ::unlink(name.constData());
        ::close(fd);
    }
    ::closedir(dir);
}

// The new file beside the target, held locked from its making until it has
// taken the target's place, so that no other save takes it for one left
// behind.
struct TempFile {
    QByteArray name;
    int fd = -1;
    int lock = -1; // holds the lock once fd is closed

    TempFile(const QByteArray &folder, const QByteArray &prefix)
    {
        for (int attempt = 0; fd < 0; ++attempt) {
            const QByteArray digits = QByteArray::number(QRandomGenerator::global()->generate64(), 16);
            name = folder + prefix + digits.rightJustified(kRandomDigits, '0');
            fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            if (fd < 0 && (errno != EEXIST || attempt == 100))
                fail(errno);
            // Another save may have taken it for one left behind in the
            // moment before it was locked, and removed it: then it is made
            // again under another name.
            struct stat st;
            if (fd >= 0 && ::flock(fd, LOCK_EX) == 0 && ::fstat(fd, &st) == 0 && st.st_nlink == 0) {
                ::close(fd);
                fd = -1;
            }
        }
    }
    ~TempFile()
    {
        if (!name.isEmpty())
            ::unlink(name.constData());
        if (fd >= 0)
            ::close(fd);
        if (lock >= 0)
            ::close(lock);
    }
    void write(QByteArrayView bytes)
    {
        while (!bytes.isEmpty()) {
            const ssize_t n = ::write(fd, bytes.data(), static_cast<size_t>(bytes.size()));
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0)
                fail(errno);
            if (n == 0)
                fail(ENOSPC);
            bytes = bytes.sliced(n);
        }
    }
    void finish()
    {
        if (::fsync(fd) != 0)
            fail(errno);
        lock = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
        if (lock < 0)
            fail(errno);
        const int closing = fd;
        fd = -1;
        if (::close(closing) != 0)
            fail(errno);
    }
    void moveTo(const QByteArray &target)
    {
        if (::rename(name.constData(), target.constData()) != 0)
            fail(errno);
        name.clear();
    }
};

} // namespace

void ReplaceFile(const QString &path, QByteArrayView contents)
{
    ReplaceFile(path, [&](const Pieces &put) { put(contents); });
}

void ReplaceFile(const QString &path, const std::function<void(const Pieces &)> &write)
{
    QByteArray target = FileName::Encode(path);
    struct stat st;
    const bool exists = ::lstat(target.constData(), &st) == 0;
    if (exists && S_ISLNK(st.st_mode)) {
        // Saving through a link keeps the link and writes the file it leads to.
        char real[PATH_MAX];
        if (::realpath(target.constData(), real))
            target = real;
    }
    const qsizetype slash = target.lastIndexOf('/');
    const QByteArray folder = target.left(slash + 1);
    if (target.size() == slash + 1)
        throw RuntimeError(err::PathFileAccess);
    struct stat at;
    if (::stat(folder.isEmpty() ? "." : folder.constData(), &at) != 0)
        fail(errno);
    if (!S_ISDIR(at.st_mode))
        throw RuntimeError(err::PathNotFound);
    const bool old = ::stat(target.constData(), &st) == 0;
    // Only a file is replaced: a folder, a pipe or a device in its place (a
    // link to one among them) is left as it is and the save refused, rather
    // than turned into a file while the save seems to have gone well.
    if (old && !S_ISREG(st.st_mode))
        FileName::RefuseNotAFile(path, QStringLiteral("保存できません"));
    if (old && ::access(target.constData(), W_OK) != 0)
        fail(errno);

    const QByteArray prefix = tempPrefix(target.mid(slash + 1));
    removeLeftOvers(folder, prefix);
    TempFile temp(folder, prefix);
    if (old)
        (void)::fchmod(temp.fd, st.st_mode & 07777);
    write([&](QByteArrayView piece) { temp.write(piece); });
    temp.finish();
    temp.moveTo(target);
    // The new name is recorded on the disk too; the file is in place already,
    // so a folder that cannot be synced is not a failed save.
    const int dir = ::open(folder.isEmpty() ? "." : folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
}

} // namespace platform
