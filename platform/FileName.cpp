#include "FileName.h"

#include "AnsiText.h"
#include "RuntimeError.h"

#include <QStringDecoder>

#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::FileName {

namespace {

constexpr char16_t kEscape = 0xDC00; // a raw byte b is held as U+DC00 + b

bool isAscii(QByteArrayView bytes)
{
    return std::all_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

bool isAscii(QStringView text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; });
}

bool isEscape(QChar c)
{
    return c.unicode() >= kEscape + 0x80 && c.unicode() <= kEscape + 0xFF;
}

bool present(const QByteArray &bytes)
{
    struct stat st;
    return ::lstat(bytes.constData(), &st) == 0;
}

// The text of a component of a path that lies in `folder` (its bytes with a
// closing "/", or empty).
QString decodeComponent(QByteArrayView folder, QByteArrayView bytes)
{
    if (isAscii(bytes))
        return QString::fromLatin1(bytes);
    QStringDecoder utf8(QStringDecoder::Utf8, QStringConverter::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return text;
    text = AnsiText::Decode(bytes);
    // A Shift_JIS name that reads as the text of a UTF-8 name beside it
    // keeps its bytes instead, so that the two stay two files, each listed,
    // read and written as itself.
    if (AnsiText::Encode(text) == bytes && !present(folder.toByteArray() + text.toUtf8()))
        return text;
    text.clear();
    for (char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        text += b < 0x80 ? QChar(b) : QChar(kEscape + b);
    }
    return text;
}

// A component holding raw bytes: those bytes, the rest in UTF-8.
QByteArray escapedComponent(QStringView text)
{
    QByteArray out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (isEscape(text[i])) {
            out += static_cast<char>(text[i].unicode() - kEscape);
            continue;
        }
        const qsizetype n = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        out += text.mid(i, n).toUtf8();
        i += n - 1;
    }
    return out;
}

} // namespace

QString Decode(QByteArrayView bytes)
{
    if (isAscii(bytes))
        return QString::fromLatin1(bytes);
    QString text;
    for (qsizetype from = 0;;) {
        qsizetype slash = bytes.indexOf('/', from);
        text += decodeComponent(bytes.first(from), bytes.sliced(from, (slash < 0 ? bytes.size() : slash) - from));
        if (slash < 0)
            return text;
        text += QLatin1Char('/');
        from = slash + 1;
    }
}

QByteArray Encode(const QString &path)
{
    if (isAscii(path))
        return path.toLatin1();
    const bool escapes = std::any_of(path.begin(), path.end(), isEscape);
    if (!escapes) {
        QByteArray whole = path.toUtf8();
        if (present(whole))
            return whole;
    }
    // Component by component, each in the form that exists on the disk.
    QByteArray out;
    const QStringList parts = path.split(QLatin1Char('/'));
    for (qsizetype i = 0; i < parts.size(); ++i) {
        if (i > 0)
            out += '/';
        const QString &part = parts[i];
        if (isAscii(part)) {
            out += part.toLatin1();
        } else if (std::any_of(part.begin(), part.end(), isEscape)) {
            out += escapedComponent(part);
        } else {
            const QByteArray utf8 = part.toUtf8();
            if (!present(out + utf8) && AnsiText::CanEncode(part) && present(out + AnsiText::Encode(part)))
                out += AnsiText::Encode(part);
            else
                out += utf8;
        }
    }
    return out;
}

QStringList Arguments(int argc, char **argv)
{
    QStringList args;
    // The editor's command line is a path, a comma and a name, which need
    // not be in the same form: each piece is read on its own.
    for (int i = 0; i < argc; ++i) {
        QStringList pieces;
        for (const QByteArray &piece : QByteArray(argv[i]).split(','))
            pieces.append(Decode(piece));
        args.append(pieces.join(QLatin1Char(',')));
    }
    return args;
}

namespace {
bool isOfKind(const QString &path, mode_t kind)
{
    struct stat st;
    return !path.isEmpty() && ::stat(Encode(path).constData(), &st) == 0 && (st.st_mode & S_IFMT) == kind;
}
} // namespace

bool IsFile(const QString &path)
{
    return isOfKind(path, S_IFREG);
}

bool IsFolder(const QString &path)
{
    return isOfKind(path, S_IFDIR);
}

QStringList FilesOf(const QString &folder)
{
    int error = 0;
    return FilesOf(folder, error);
}

QStringList FilesOf(const QString &folder, int &error)
{
    QStringList names;
    QByteArray at = Encode(folder);
    if (!at.endsWith('/'))
        at += '/';
    DIR *dir = ::opendir(at.constData());
    error = dir ? 0 : errno;
    if (!dir)
        return names;
    for (;;) {
        errno = 0;
        const dirent *e = ::readdir(dir);
        if (!e) {
            error = errno; // 0 at the end of the folder
            break;
        }
        if (e->d_name[0] == '.')
            continue;
        bool file = e->d_type == DT_REG;
        if (e->d_type == DT_LNK || e->d_type == DT_UNKNOWN) {
            struct stat st;
            file = ::stat((at + e->d_name).constData(), &st) == 0 && S_ISREG(st.st_mode);
        }
        if (file)
            names.append(decodeComponent(at, QByteArrayView(e->d_name)));
    }
    ::closedir(dir);
    // No two names read as the same text, so each is listed once.
    std::sort(names.begin(), names.end());
    return names;
}

void RefuseNotAFile(const QString &path, const QString &cannot)
{
    const QString name = path.section(QLatin1Char('/'), -1);
    throw RuntimeError(err::PathFileAccess,
                       QStringLiteral("「%1」は通常のファイルではないため、%2。").arg(name, cannot));
}

int OpenForReading(const QString &path)
{
    // Opened without waiting: a pipe would otherwise hold the program until
    // some other program opened it to write.
    const int fd = ::open(Encode(path).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        throw RuntimeError(errno == ENOENT || errno == ENOTDIR ? err::FileNotFound : err::PathFileAccess);
    struct stat st;
    if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
        ::close(fd);
        RefuseNotAFile(path, QStringLiteral("開けません"));
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

} // namespace platform::FileName
