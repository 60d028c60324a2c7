/*
 * Moves through a ring of list orders kept in RecordStore. HSmsKM advances HistPos and copies the
 * listed part of ListMap[0] there; undo and redo only move HistPos, restore that slot and rebuild
 * the selection. A slot's label names the step that led to it, and an empty label ends the chain
 * in either direction.
 */
#include "History.h"

#include "ListLine.h"
#include "RuntimeError.h"

namespace editor {

namespace {

int16_t ring(int v)
{
    return static_cast<int16_t>(v % HistSlots);
}

const QString &labelAt(const RecordStore &s, int index)
{
    return s.HistLabel[ring(s.HistPos + (index == 0 ? 0 : 1))];
}

} // namespace

QString HistLabelOf(int kind)
{
    static const QString labels[] = {QStringLiteral("新規"), QStringLiteral("追加"),
                                     QStringLiteral("書換"), QStringLiteral("削除"),
                                     QStringLiteral("移動"), QStringLiteral("開く")};
    if (kind < 0 || kind > StepOpen)
        throw platform::RuntimeError(platform::err::Subscript);
    return labels[kind];
}

void HSmsKM(RecordStore &s, int kind)
{
    // Looked up first, so that an unknown kind throws before the ring changes.
    const QString label = HistLabelOf(kind);
    if (kind != StepNew) {
        s.HistPos = ring(s.HistPos + 1);
        s.HistMap[s.HistPos].assign(s.ListMap[0].begin(), s.ListMap[0].begin() + s.ListCount);
        s.HistCount[s.HistPos] = s.ListCount;
    }
    s.HistLabel[s.HistPos] = label;
    // Cuts off redo. Only the label goes: once the ring is full, the snapshot here is the order
    // before the oldest step, where the tenth undo lands.
    s.HistLabel[ring(s.HistPos + 1)].clear();
}

void HSmsJikkou(RecordStore &s)
{
    const auto &snap = s.HistMap[s.HistPos];
    const int32_t count = s.HistCount[s.HistPos];
    if (count < 0 || static_cast<size_t>(count) > snap.size())
        throw platform::RuntimeError(platform::err::Subscript);
    for (int32_t p = 0; p < count; ++p) {
        const int32_t r = snap[p];
        if (r < 0 || static_cast<size_t>(r) >= s.ListMap[1].size())
            throw platform::RuntimeError(platform::err::Subscript);
        s.ListMap[0][p] = r;
        s.ListMap[1][r] = p;
    }
    s.ListCount = count;
}

void modosusumu_Click(RecordStore &s, int index)
{
    if (index == 0) {
        // Ten forward is one back in eleven slots: from slot 3, 13 % 11 gives 2. The slot just
        // left, 3, must have a label, or the move is taken back.
        s.HistPos = ring(s.HistPos + 10);
        if (s.HistLabel[ring(s.HistPos + 1)].isEmpty())
            s.HistPos = ring(s.HistPos + 1);
    } else {
        s.HistPos = ring(s.HistPos + 1);
        if (s.HistLabel[s.HistPos].isEmpty())
            s.HistPos = ring(s.HistPos + 10);
    }
    HSmsJikkou(s);
    L1Tukurinaosi(s);
}

QString modosusumuCaption(const RecordStore &s, int index)
{
    return (index == 0 ? QStringLiteral("戻す (") : QStringLiteral("進む (")) + labelAt(s, index)
        + QLatin1Char(')');
}

bool modosusumuEnabled(const RecordStore &s, int index)
{
    return !labelAt(s, index).isEmpty();
}

} // namespace editor
