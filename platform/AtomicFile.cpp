#include "AtomicFile.h"

#include "FileName.h"
#include "RuntimeError.h"

#include <QByteArray>
#include <QRandomGenerator>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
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

// The new file beside the target, hidden so that no folder listing takes
// it for a data file while it is being written.
struct TempFile {
    QByteArray name;
    int fd = -1;

    explicit TempFile(const QByteArray &folder)
    {
        for (int attempt = 0; fd < 0; ++attempt) {
            name = folder + ".save-" + QByteArray::number(QRandomGenerator::global()->generate64(), 16);
            fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            if (fd < 0 && (errno != EEXIST || attempt == 100))
                fail(errno);
        }
    }
    ~TempFile()
    {
        if (fd >= 0)
            ::close(fd);
        if (!name.isEmpty())
            ::unlink(name.constData());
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

    TempFile temp(folder);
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
