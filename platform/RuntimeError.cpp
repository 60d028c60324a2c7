/*
 * Builds numbered errors and turns a caught exception back into a number. The constructor that
 * takes only a number gets its text from describe and delegates to the other, which keeps number
 * and text apart for callers and joins them for what().
 */
#include "RuntimeError.h"
#include "Checked.h"

#include <new>

namespace platform {

RuntimeError::RuntimeError(int number)
    : RuntimeError(number, describe(number)) {}

// For number 6 what() begins "error 6: ", in UTF-8. The description is filled in last, so a "%1"
// inside it is not taken for a placeholder.
RuntimeError::RuntimeError(int number, const QString &description)
    : std::runtime_error(QStringLiteral("error %1: %2").arg(number).arg(description).toStdString()),
      number_(number), description_(description) {}

QString RuntimeError::describe(int number)
{
    switch (number) {
    case err::InvalidCall: return QStringLiteral("プロシージャの呼び出し、または引数が不正です。");
    case err::Overflow: return QStringLiteral("オーバーフローしました。");
    case err::OutOfMemory: return QStringLiteral("メモリが不足しています。");
    case err::Subscript: return QStringLiteral("インデックスが有効範囲にありません。");
    case err::TypeMismatch: return QStringLiteral("型が一致しません。");
    case err::Internal: return QStringLiteral("内部エラーです。");
    case err::BadFileName: return QStringLiteral("ファイル名または番号が不正です。");
    case err::FileNotFound: return QStringLiteral("ファイルが見つかりません。");
    case err::DeviceIO: return QStringLiteral("デバイス I/O エラーです。");
    case err::BadRecordLength: return QStringLiteral("レコード長が正しくありません。");
    case err::DiskFull: return QStringLiteral("ディスクの空き容量が不足しています。");
    case err::PermissionDenied: return QStringLiteral("書き込みできません。");
    case err::PathFileAccess: return QStringLiteral("パス名が無効です。");
    case err::PathNotFound: return QStringLiteral("パスが見つかりません。");
    case err::ComponentMissing: return QStringLiteral("コンポーネントが見つかりません。");
    case err::DialogCancelled: return QStringLiteral("キャンセルされました。");
    default: return QString();
    }
}

void RaiseOverflow()
{
    throw RuntimeError(err::Overflow);
}

int CurrentErrorNumber() noexcept
{
    try {
        // Rethrows the exception being handled so that the handlers below can sort it by type.
        // With none being handled, this statement ends the process through std::terminate.
        throw;
    } catch (const RuntimeError &e) {
        return e.number();
    } catch (const std::bad_alloc &) {
        return err::OutOfMemory;
    } catch (...) {
        return err::Internal;
    }
}

} // namespace platform
