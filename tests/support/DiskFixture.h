#pragma once
// Files as the disk holds them, for the tests of names that are not UTF-8
// and of saves that fail: files made and read by their byte names (the Qt
// file classes cannot name them), the byte names of a folder, and a child
// process whose files cannot grow past a size, which makes a write fail the
// way a full disk does without a small disk or the rights to make one.

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QTemporaryDir>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <dirent.h>
#include <ftw.h>
#include <functional>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace disk {

// 家族.txt with its name in Shift_JIS.
inline const QByteArray kFamilySjis("\x89\xc6\x91\xb0.txt");

// A temporary folder that is removed by its byte names, which the Qt
// classes cannot all see.
class Folder {
public:
    ~Folder()
    {
        ::nftw(bytes().constData(), [](const char *p, const struct stat *, int, FTW *) { return ::remove(p); },
               16, FTW_DEPTH | FTW_PHYS);
    }
    QString path() const { return dir.path(); }
    QString filePath(const QString &name) const { return dir.filePath(name); }
    // The folder's path as the disk holds it, with a closing "/".
    QByteArray bytes() const { return QFile::encodeName(dir.path()) + '/'; }

private:
    QTemporaryDir dir;
};

inline bool writeAt(const QByteArray &path, const QByteArray &bytes)
{
    std::FILE *f = std::fopen(path.constData(), "wb");
    if (!f)
        return false;
    const bool whole = std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), f)
                       == static_cast<size_t>(bytes.size());
    return std::fclose(f) == 0 && whole;
}

inline QByteArray readAt(const QByteArray &path)
{
    QByteArray bytes;
    std::FILE *f = std::fopen(path.constData(), "rb");
    if (!f)
        return "(missing)";
    char buf[4096];
    for (size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;)
        bytes.append(buf, static_cast<qsizetype>(n));
    std::fclose(f);
    return bytes;
}

// Every name in the folder, hidden ones too, sorted.
inline QList<QByteArray> namesIn(const QByteArray &folder)
{
    QList<QByteArray> names;
    if (DIR *d = ::opendir(folder.constData())) {
        while (const dirent *e = ::readdir(d))
            if (QByteArrayView(e->d_name) != "." && QByteArrayView(e->d_name) != "..")
                names.append(e->d_name);
        ::closedir(d);
    }
    std::sort(names.begin(), names.end());
    return names;
}

// Files written by this process from now on cannot grow past the size.
inline void limitFileSize(rlim_t bytes)
{
    const rlimit limit{bytes, bytes};
    ::setrlimit(RLIMIT_FSIZE, &limit);
}

// Runs the body in a forked child, with the file-size limit when one is
// given and the signal of passing it ignored (so the write fails instead),
// and returns what the body returned, or "(child failed)" when the child
// did not end normally.
inline QByteArray inChild(rlim_t sizeLimit, const std::function<QByteArray()> &body)
{
    int pipe[2];
    if (::pipe(pipe) != 0)
        return "(no pipe)";
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(pipe[0]);
        std::signal(SIGXFSZ, SIG_IGN);
        if (sizeLimit > 0)
            limitFileSize(sizeLimit);
        const QByteArray out = body();
        const bool told = ::write(pipe[1], out.constData(), static_cast<size_t>(out.size())) == out.size();
        ::_exit(told ? 0 : 1);
    }
    ::close(pipe[1]);
    QByteArray out;
    char buf[4096];
    for (ssize_t n; (n = ::read(pipe[0], buf, sizeof buf)) > 0;)
        out.append(buf, n);
    ::close(pipe[0]);
    int status = 0;
    if (pid < 0 || ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return "(child failed)";
    return out;
}

} // namespace disk
